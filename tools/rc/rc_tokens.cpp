/*
 * Turns script text into one flat list of tokens, doing the preprocessor's work on the way.
 * TokenStream::Load starts LoadFile on the main text; it goes line by line, lets LineLexer split
 * the line, then either obeys a directive or appends the tokens with defined names replaced.
 * Includes are loaded by recursion, so their tokens land at the place of the directive, and they
 * share the table of defines. After loading, Peek and Next walk the list, and ErrorHere turns the
 * current position into a Diagnostic. ReadFile fetches include files here and icon files for the
 * parser.
 */
#include "tools/rc/rc_tokens.h"

#include <cctype>
#include <memory>
#include <sys/stat.h>

namespace rc {
namespace {

// The main script has depth 0, so sixteen nested levels of includes work. The limit also ends a
// file that includes itself.
constexpr int kMaxIncludeDepth = 16;

// Yields "." when there is no slash, so that the include search can always append "/" and a name.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The cast matters: the character functions have undefined behavior for negative values, which a
// plain char above 0x7F can be.
bool IsWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits one logical line of text into tokens. False with *message on a malformed token.
class LineLexer {
  public:
    // Positions are offsets into the whole text, not into the line, and `end` is one past the
    // line's last character. The text is held by reference and must outlive the lexer.
    LineLexer(const std::string& text, size_t begin, size_t end) : s_(text), p_(begin), e_(end) {}

    // Appends the tokens of the line to *out. *inComment carries an open block comment from one
    // line to the next, so the caller must pass the same flag for every line of a file, in order.
    bool Lex(std::vector<Token>* out, std::string* message, bool* inComment) {
        while (p_ < e_) {
            if (*inComment) {
                size_t close = s_.find("*/", p_);
                // The search runs over the whole text, so a close found beyond this line means
                // that the rest of the line is comment.
                if (close == std::string::npos || close + 2 > e_) {
                    p_ = e_;
                    return true;
                }
                p_ = close + 2;
                *inComment = false;
                continue;
            }
            char c = s_[p_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++p_;
            } else if (c == '/' && p_ + 1 < e_ && s_[p_ + 1] == '/') {
                return true;
            } else if (c == '/' && p_ + 1 < e_ && s_[p_ + 1] == '*') {
                p_ += 2;
                *inComment = true;
            } else if (IsWordStart(c)) {
                size_t b = p_;
                // Dots are allowed after the first character, which makes an unquoted app.ico a
                // single word.
                while (p_ < e_ && (IsWordChar(s_[p_]) || s_[p_] == '.'))
                    ++p_;
                out->push_back(Make(TokenKind::Word, s_.substr(b, p_ - b)));
                // The column is an offset in the whole text. LoadFile needs it to see whether a
                // '(' touches the name in a #define.
                out->back().column = b;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                if (!LexNumber(out, message))
                    return false;
            } else if (c == '"') {
                if (!LexString(out, message))
                    return false;
            } else if (std::string_view(",|()+-~{}<>@=&*/").find(c) != std::string_view::npos) {
                // Punctuation is one character per token. A '/' gets here only if it does not
                // start a comment, as those cases were tested above.
                out->push_back(Make(TokenKind::Punct, std::string(1, c)));
                out->back().column = p_;
                ++p_;
            } else {
                *message = "unexpected character '" + Printable(c) + "'";
                return false;
            }
        }
        return true;
    }

  private:
    // Shows an unprintable byte as hexadecimal, for example \x01, to keep the message readable.
    static std::string Printable(char c) {
        if (std::isprint(static_cast<unsigned char>(c)))
            return std::string(1, c);
        char buf[8];
        snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
        return buf;
    }

    // Leaves file and line unset; LoadFile fills them in before a token reaches the list.
    Token Make(TokenKind kind, std::string text) {
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        return t;
    }

    // Reads decimal or 0x numbers. A leading zero does not mean octal, so 010 is ten. For 0x1F the
    // value goes 0, 1, then 1 * 16 + 15 = 31.
    bool LexNumber(std::vector<Token>* out, std::string* message) {
        size_t b = p_;
        uint32_t value = 0;
        if (s_[p_] == '0' && p_ + 1 < e_ && (s_[p_ + 1] == 'x' || s_[p_ + 1] == 'X')) {
            p_ += 2;
            size_t digits = p_;
            while (p_ < e_ && std::isxdigit(static_cast<unsigned char>(s_[p_]))) {
                char d = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[p_++])));
                value = value * 16 + static_cast<uint32_t>(d <= '9' ? d - '0' : d - 'a' + 10);
            }
            if (p_ == digits) {
                *message = "hexadecimal number without digits";
                return false;
            }
        } else {
            while (p_ < e_ && std::isdigit(static_cast<unsigned char>(s_[p_])))
                value = value * 10 + static_cast<uint32_t>(s_[p_++] - '0');
        }
        // Suffixes such as L or UL are accepted in either case and do not affect the value, but
        // stay in the token's text.
        while (p_ < e_ && (s_[p_] == 'L' || s_[p_] == 'l' || s_[p_] == 'U' || s_[p_] == 'u'))
            ++p_;
        // A letter, digit or underscore stuck to the number is an error and does not start a new
        // word: 12ab is reported as '12a'.
        if (p_ < e_ && IsWordChar(s_[p_])) {
            *message = "malformed number '" + s_.substr(b, p_ + 1 - b) + "'";
            return false;
        }
        Token t = Make(TokenKind::Number, s_.substr(b, p_ - b));
        t.number = value;
        out->push_back(t);
        return true;
    }

    // A string in double quotes: "" stands for one quote; backslash escapes as in C.
    bool LexString(std::vector<Token>* out, std::string* message) {
        // Skips the opening quote, on which Lex has stopped.
        ++p_;
        std::string value;
        for (;;) {
            // The line's end is the limit, so a string cannot run on to the next line.
            if (p_ >= e_) {
                *message = "string without closing quote";
                return false;
            }
            char c = s_[p_++];
            if (c == '"') {
                // A quote directly after a quote is text, not the end: "a""b" gives a"b, while ""
                // alone is the empty string.
                if (p_ < e_ && s_[p_] == '"') {
                    value += '"';
                    ++p_;
                    continue;
                }
                break;
            }
            if (c != '\\') {
                value += c;
                continue;
            }
            if (p_ >= e_) {
                *message = "string ends in a backslash";
                return false;
            }
            char e = s_[p_++];
            switch (e) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case 'a': value += '\a'; break;
            case 'b': value += '\b'; break;
            case 'f': value += '\f'; break;
            case 'v': value += '\v'; break;
            case '\\': value += '\\'; break;
            case '"': value += '"'; break;
            case '\'': value += '\''; break;
            case 'x': {
                int n = 0, v = 0;
                // Takes at most two digits, where C would go on: "\x41B" is the letter A followed
                // by B.
                while (n < 2 && p_ < e_ && std::isxdigit(static_cast<unsigned char>(s_[p_]))) {
                    char d = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[p_++])));
                    v = v * 16 + (d <= '9' ? d - '0' : d - 'a' + 10);
                    ++n;
                }
                if (n == 0) {
                    *message = "\\x without hexadecimal digits";
                    return false;
                }
                value += static_cast<char>(v);
                break;
            }
            default:
                // Takes up to three octal digits: \101 is (1 * 8 + 0) * 8 + 1 = 65, and \777 is
                // 511, cut to 255. \0 puts a real zero byte in the text, which the parser's
                // routines then refuse or strip.
                if (e >= '0' && e <= '7') {
                    int v = e - '0', n = 1;
                    while (n < 3 && p_ < e_ && s_[p_] >= '0' && s_[p_] <= '7') {
                        v = v * 8 + (s_[p_++] - '0');
                        ++n;
                    }
                    value += static_cast<char>(v & 0xFF);
                } else {
                    *message = std::string("unknown escape \\") + Printable(e);
                    return false;
                }
            }
        }
        Token t = Make(TokenKind::String, value);
        out->push_back(t);
        return true;
    }

    const std::string& s_;
    size_t p_;
    size_t e_;
};

} // namespace

bool TokenStream::Load(const std::string& file, const std::string& text,
                       const std::vector<std::string>& includeDirs, Diagnostic* error) {
    // Copied because LoadFile needs the folders at any include depth.
    includeDirs_ = includeDirs;
    tokens_.clear();
    pos_ = 0;
    if (!LoadFile(file, text, 0, error))
        return false;
    // Stands in for every position past the last token. It carries a line so that an error at the
    // end of input points at the last token's line, or at 1 when there are no tokens.
    end_ = Token();
    end_.file = fileNames_.empty() ? nullptr : fileNames_.front().get();
    end_.line = tokens_.empty() ? 1 : tokens_.back().line;
    return true;
}

bool TokenStream::LoadFile(const std::string& file, const std::string& text, int depth,
                           Diagnostic* error) {
    // Tokens point to their file's name. Each name is allocated on its own, so the pointers stay
    // valid when this vector grows, for as long as the stream keeps the names.
    fileNames_.push_back(std::make_unique<std::string>(file));
    const std::string* name = fileNames_.back().get();
    auto fail = [&](int line, const std::string& message) {
        *error = Diagnostic{file, line, message};
        return false;
    };
    // Conditional blocks: for each open #if..., whether its current branch is taken and
    // whether it has seen #else.
    struct Conditional {
        bool taking;
        // Whether the code around the #ifdef was active. #else needs it, because inside a skipped
        // block neither branch may become active.
        bool parentTaking;
        bool sawElse;
        int line;
    };
    // Local to this call, so a conditional has to be closed in the file that opened it.
    std::vector<Conditional> conditionals;
    bool inComment = false;
    int line = 0;
    // The "<=" gives a last line without a newline its turn, and empty text one empty line. It
    // ends because pos is always moved past the line's end.
    for (size_t pos = 0; pos <= text.size();) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        ++line;
        const int lineNo = line;
        bool taking = conditionals.empty() || conditionals.back().taking;

        std::vector<Token> lineTokens;
        std::string message;
        size_t first = text.find_first_not_of(" \t\r", pos);
        // Inside a block comment a '#' is just text. A blank line gives first == eol and is not a
        // directive.
        bool directive =
            !inComment && first != std::string::npos && first < eol && text[first] == '#';
        // Starts after the '#', which the lexer does not accept as a character.
        LineLexer lexer(text, directive ? first + 1 : pos, eol);
        // Skipped lines are lexed too, to keep track of block comments, but an error on them
        // matters only if the line is a directive.
        if (!lexer.Lex(&lineTokens, &message, &inComment)) {
            if (taking || directive)
                return fail(lineNo, message);
        }
        pos = eol + 1;

        if (directive) {
            if (lineTokens.empty() || lineTokens[0].kind != TokenKind::Word)
                return fail(lineNo, "malformed preprocessor directive");
            const std::string& what = lineTokens[0].text;
            if (what == "ifdef" || what == "ifndef") {
                if (lineTokens.size() != 2 || lineTokens[1].kind != TokenKind::Word)
                    return fail(lineNo, "#" + what + " needs one name");
                bool defined = defines_.count(lineTokens[1].text) != 0;
                bool cond = what == "ifdef" ? defined : !defined;
                // Branches nested in a skipped one are skipped whatever their condition, but are
                // still pushed so that their #else and #endif match up.
                conditionals.push_back({taking && cond, taking, false, lineNo});
            } else if (what == "else") {
                if (conditionals.empty() || conditionals.back().sawElse)
                    return fail(lineNo, "#else without #ifdef");
                Conditional& c = conditionals.back();
                // With an active parent this flips the branch. With a skipped parent the result
                // stays false on both sides.
                c.taking = c.parentTaking && !c.taking;
                c.sawElse = true;
            } else if (what == "endif") {
                if (conditionals.empty())
                    return fail(lineNo, "#endif without #ifdef");
                conditionals.pop_back();
            } else if (!taking) {
                // Skipped: other directives inside a branch that is not taken.
            } else if (what == "define") {
                if (lineTokens.size() < 2 || lineTokens[1].kind != TokenKind::Word)
                    return fail(lineNo, "#define needs a name");
                std::vector<Token> body(lineTokens.begin() + 2, lineTokens.end());
                // A '(' right after the name, without a blank, makes a macro with arguments.
                if (!body.empty() && body[0].kind == TokenKind::Punct && body[0].text == "(" &&
                    body[0].column == lineTokens[1].column + lineTokens[1].text.size())
                    return fail(lineNo, "macros with arguments are not supported");
                for (Token& t : body) {
                    t.file = name;
                    t.line = lineNo;
                }
                // A later #define of the same name replaces the earlier one. The body may be
                // empty, in which case the name vanishes wherever it is used.
                defines_[lineTokens[1].text] = body;
            } else if (what == "undef") {
                if (lineTokens.size() != 2)
                    return fail(lineNo, "#undef needs one name");
                defines_.erase(lineTokens[1].text);
            } else if (what == "pragma") {
                // "#pragma once" and the like change nothing here.
            } else if (what == "include") {
                if (lineTokens.size() != 2 || lineTokens[1].kind != TokenKind::String)
                    return fail(lineNo, "#include needs a file name in double quotes");
                if (depth >= kMaxIncludeDepth)
                    return fail(lineNo, "#include nested too deeply");
                // The search starts in the folder of the file holding the directive, which need
                // not be the main script's, and then goes through the include folders in order.
                std::vector<std::string> candidates = {FolderOf(file) + "/" + lineTokens[1].text};
                for (const std::string& dir : includeDirs_)
                    candidates.push_back(dir + "/" + lineTokens[1].text);
                if (!lineTokens[1].text.empty() && lineTokens[1].text[0] == '/')
                    candidates = {lineTokens[1].text};
                std::string included, found;
                for (const std::string& c : candidates) {
                    if (ReadFile(c, &included)) {
                        found = c;
                        break;
                    }
                }
                // Success is judged by the path and not by the contents, since an included file
                // may be empty.
                if (found.empty())
                    return fail(lineNo, "cannot open include file \"" + lineTokens[1].text + "\"");
                // The inner call has already set *error with its own file and line, so it is
                // passed on unchanged.
                if (!LoadFile(found, included, depth + 1, error))
                    return false;
            } else {
                return fail(lineNo, "unknown preprocessor directive #" + what);
            }
            continue;
        }
        if (!taking)
            continue;
        for (Token& t : lineTokens) {
            t.file = name;
            t.line = lineNo;
            // Uses the defines known at this line, so a #define affects only what comes after it.
            // Texts in quotes are not replaced.
            auto def = t.kind == TokenKind::Word ? defines_.find(t.text) : defines_.end();
            if (def == defines_.end()) {
                tokens_.push_back(t);
                continue;
            }
            // One level of replacement, then names inside the body are replaced once more.
            for (Token d : def->second) {
                // Replaced tokens take the place of the use, not of the #define, so parser errors
                // point at the line that used the name.
                d.file = name;
                d.line = lineNo;
                auto inner = d.kind == TokenKind::Word ? defines_.find(d.text) : defines_.end();
                // With A defined as B + 1 and B as 2, A yields 2 + 1. A name that occurs in its
                // own body is kept as it is, and since there is no recursion, circular defines
                // cannot loop.
                if (inner != defines_.end() && inner != def) {
                    for (Token i : inner->second) {
                        i.file = name;
                        i.line = lineNo;
                        tokens_.push_back(i);
                    }
                } else {
                    tokens_.push_back(d);
                }
            }
        }
    }
    // The last entry is the innermost block still open, and the error names the line of its
    // opening directive.
    if (!conditionals.empty())
        return fail(conditionals.back().line, "#ifdef without #endif");
    return true;
}

// Reading past the end is allowed and gives the end token, so callers need no bounds check.
const Token& TokenStream::Peek(size_t ahead) const {
    return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : end_;
}

// Returns a copy. At the end of input it does not advance and returns the end token again on each
// call.
Token TokenStream::Next() {
    Token t = Peek();
    if (pos_ < tokens_.size())
        ++pos_;
    return t;
}

Diagnostic TokenStream::ErrorHere(const std::string& message) const {
    // The current token is the next unread one, so the position is right only if the offending
    // token has not been taken yet.
    const Token& t = Peek();
    return Diagnostic{t.file ? *t.file : std::string("<input>"), t.line, message};
}

bool ReadFile(const std::string& path, std::string* text) {
    // Only regular files, and not beyond any sensible size: a device or a pipe named as an
    // include or icon file must not hang the build.
    constexpr long kMaxInputSize = 16l << 20;
    // Opened before the checks, so that fstat looks at the very file that is then read. A false
    // result makes callers try their next candidate path.
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxInputSize) {
        fclose(f);
        return false;
    }
    // Cleared only after the checks, so a refused file leaves *text as it was.
    text->clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text->append(buf, n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart. After
    // an error *text may hold part of the file.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

} // namespace rc
