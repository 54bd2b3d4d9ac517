/*
 * Turns the tokens of a resource script into a Script by recursive descent. ParseScript loads the
 * token stream, which deals with comments, defines and includes, then runs one Parser over it.
 * ParseResource reads a name and a type and passes control to the routine for that type, which
 * stores its result in the shared Script. Below them, small readers for texts, ranged numbers and
 * expressions return false once the shared Diagnostic is filled, so the first failure travels
 * straight up. Errors take their place from the next unread token, so many checks run before a
 * token is consumed.
 */
#include "tools/rc/rc_parser.h"

#include "platform/host_text.h"
#include "platform/kernel/resources_ico.h"
#include "tools/rc/rc_symbols.h"
#include "tools/rc/rc_tokens.h"

#include <algorithm>
#include <set>

namespace rc {
namespace {

// Gives "." for a path without a slash, so that a file name can be joined on with "/" either way:
// "app.rc" gives ".", "res/app.rc" gives "res".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A control statement's defaults: its class, its style bits and whether it has a text.
struct ControlKind {
    const char* className;
    uint32_t style;
    bool hasText;
};

// The table is built on the first call and shared afterwards. Keys are in capitals because
// ControlStatement looks them up by the upper-cased keyword. CONTROL has no entry, since it spells
// out its own class and style and is handled before the lookup.
const std::map<std::string, ControlKind>& ControlKinds() {
    constexpr uint32_t kGroup = 0x00020000, kTabStop = 0x00010000, kBorder = 0x00800000;
    static const std::map<std::string, ControlKind> kinds = {
        {"LTEXT", {"STATIC", 0x0 | kGroup, true}},
        {"RTEXT", {"STATIC", 0x2 | kGroup, true}},
        {"CTEXT", {"STATIC", 0x1 | kGroup, true}},
        {"ICON", {"STATIC", 0x3, true}},
        {"PUSHBUTTON", {"BUTTON", 0x0 | kTabStop, true}},
        {"DEFPUSHBUTTON", {"BUTTON", 0x1 | kTabStop, true}},
        {"CHECKBOX", {"BUTTON", 0x2 | kTabStop, true}},
        {"AUTOCHECKBOX", {"BUTTON", 0x3 | kTabStop, true}},
        {"RADIOBUTTON", {"BUTTON", 0x4, true}},
        {"AUTORADIOBUTTON", {"BUTTON", 0x9, true}},
        {"GROUPBOX", {"BUTTON", 0x7, true}},
        {"EDITTEXT", {"EDIT", 0x0 | kBorder | kTabStop, false}},
        {"COMBOBOX", {"COMBOBOX", 0x1 | kTabStop, false}},
        {"LISTBOX", {"LISTBOX", 0x1 | kBorder, false}},
        {"SCROLLBAR", {"SCROLLBAR", 0x0, false}},
    };
    return kinds;
}

// Words that may stand after a resource type or STRINGTABLE. SkipMemoryOptions reads past them and
// they leave no trace in the Script.
const std::set<std::string>& MemoryOptions() {
    static const std::set<std::string> options = {"PRELOAD",  "LOADONCALL",  "FIXED",
                                                  "MOVEABLE", "DISCARDABLE", "PURE",
                                                  "IMPURE",   "SHARED",      "NONSHARED"};
    return options;
}

// Both bits, 0x40000000 and 0x10000000, are in the starting style of a control. They count as
// defaults, so a NOT term in the script can still clear them.
constexpr uint32_t kChildVisible = 0x50000000;
// kCaption and kSetFont follow from other statements: Dialog adds them when a caption or a font
// face was given, whatever the STYLE statement says.
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kSetFont = 0x40;
// Counts nested calls of Term, not parentheses: an expression in 63 pairs of parentheses takes 64
// calls and still parses, one more pair fails.
constexpr int kMaxExpressionDepth = 64;

// Holds one pass over one token stream. It owns neither the stream nor the results, so whatever is
// passed to the constructor must outlive it.
class Parser {
  public:
    Parser(TokenStream& ts, const std::string& file, const std::vector<std::string>& includeDirs,
           Script* out, Diagnostic* error)
        : ts_(ts), file_(file), includeDirs_(includeDirs), out_(out), error_(error) {}

    // An empty script is valid and leaves the Script empty. The loop ends because a resource that
    // parses has consumed at least its name or keyword.
    bool ParseAll() {
        while (!ts_.AtEnd()) {
            if (!ParseResource())
                return false;
        }
        return true;
    }

  private:
    // Returns false so that callers can write "return Fail(...)". The place reported is the next
    // unread token, so call it before consuming the token at fault.
    bool Fail(const std::string& message) {
        *error_ = ts_.ErrorHere(message);
        return false;
    }
    // A failure that belongs to an earlier token, on `line`.
    bool FailAt(int line, const std::string& message) {
        *error_ = ts_.ErrorHere(message);
        // ErrorHere has filled in the line of the next unread token, which may lie well past the
        // culprit, so the line saved earlier replaces it.
        error_->line = line;
        return false;
    }

    // `w` must be in capitals, as only the token's text is converted; that makes keywords
    // case-insensitive. A quoted "END" is a String token and so does not match.
    bool IsWord(const char* w, size_t ahead = 0) const {
        const Token& t = ts_.Peek(ahead);
        return t.kind == TokenKind::Word && platform::UpperCase(t.text) == w;
    }
    bool IsPunct(const char* p) const {
        const Token& t = ts_.Peek();
        return t.kind == TokenKind::Punct && t.text == p;
    }
    // Leaves the token unread on a mismatch, so that the error points at what stands in place of
    // `p`.
    bool Expect(const char* p) {
        if (!IsPunct(p))
            return Fail(std::string("expected '") + p + "'");
        ts_.Next();
        return true;
    }
    bool Comma() { return Expect(","); }
    // Takes the punctuation when it comes next; says whether it did.
    bool Optional(const char* p) {
        if (!IsPunct(p))
            return false;
        ts_.Next();
        return true;
    }
    // Accepts either spelling of a block's start; AtEndOfBlock does the same for its end.
    // AtEndOfBlock does not consume the token, so the caller must call Next after its loop.
    bool Begin() {
        if (IsWord("BEGIN") || IsPunct("{")) {
            ts_.Next();
            return true;
        }
        return Fail("expected BEGIN");
    }
    bool AtEndOfBlock() const { return IsWord("END") || IsPunct("}"); }
    void SkipMemoryOptions() {
        while (ts_.Peek().kind == TokenKind::Word &&
               MemoryOptions().count(platform::UpperCase(ts_.Peek().text)))
            ts_.Next();
    }

    // expr := term { ('|' | '+' | '-') term }; term := ['-' | '~'] primary
    bool Primary(uint32_t* v) {
        // Works on a copy and consumes the token only once it is accepted, which keeps an "unknown
        // name" error on the name itself.
        Token t = ts_.Peek();
        if (t.kind == TokenKind::Number) {
            ts_.Next();
            *v = t.number;
            return true;
        }
        if (t.kind == TokenKind::Word) {
            // Names from #define were already replaced by the token stream, so a word that gets
            // this far has to be a built-in constant.
            if (!BuiltinConstant(t.text, v))
                return Fail("unknown name '" + t.text + "'");
            ts_.Next();
            return true;
        }
        if (IsPunct("(")) {
            ts_.Next();
            // Going back to Expression leads through Term again, which is what counts this
            // parenthesis towards the depth limit.
            return Expression(v) && Expect(")");
        }
        return Fail(t.kind == TokenKind::End ? "unexpected end of file" : "expected a number");
    }
    // Every level of parentheses or signs is a level of recursion here: bound it, so that no
    // input can run the compiler out of stack. Real scripts nest a few levels.
    bool Term(uint32_t* v) {
        if (depth_ >= kMaxExpressionDepth)
            return Fail("expression nested deeper than " + std::to_string(kMaxExpressionDepth) +
                        " levels");
        // The count is restored on failure as well as on success, so it describes open levels only
        // and not the number of terms seen.
        ++depth_;
        bool ok = SignedTerm(v);
        --depth_;
        return ok;
    }
    // The operand goes back through Term, so signs can be stacked and count as levels. Arithmetic
    // is unsigned and wraps: -1 becomes 0xFFFFFFFF, which Int16 reads back as -1 and Word16
    // rejects.
    bool SignedTerm(uint32_t* v) {
        if (IsPunct("-")) {
            ts_.Next();
            if (!Term(v))
                return false;
            *v = 0u - *v;
            return true;
        }
        if (IsPunct("~")) {
            ts_.Next();
            if (!Term(v))
                return false;
            *v = ~*v;
            return true;
        }
        return Primary(v);
    }
    // Operators have equal rank and apply from left to right: 1 | 1 + 1 is (1 | 1) + 1 = 2, not 1
    // | 2 = 3. Because '-' continues an expression, "10 -5" is the single value 5, which is why
    // coordinates need commas between them.
    bool Expression(uint32_t* v) {
        if (!Term(v))
            return false;
        while (IsPunct("|") || IsPunct("+") || IsPunct("-")) {
            std::string op = ts_.Next().text;
            uint32_t r;
            if (!Term(&r))
                return false;
            *v = op == "|" ? (*v | r) : op == "+" ? *v + r : *v - r;
        }
        return true;
    }
    // Accepts a 16-bit value written as signed or unsigned, from -32768 to 65535, and keeps the
    // low 16 bits. Thus -1 and 65535 both store -1, while -40000 and 65536 are refused. `what`
    // names the value in the error.
    bool Int16(int16_t* out, const char* what) {
        uint32_t v;
        if (!Expression(&v))
            return false;
        int32_t s = static_cast<int32_t>(v);
        if (s < -32768 || s > 65535)
            return Fail(std::string(what) + " out of range");
        *out = static_cast<int16_t>(static_cast<uint16_t>(v));
        return true;
    }
    // Unsigned only: a negative result such as -1 has wrapped to 0xFFFFFFFF and fails the check.
    bool Word16(uint16_t* out, const char* what) {
        uint32_t v;
        if (!Expression(&v))
            return false;
        if (v > 0xFFFF)
            return Fail(std::string(what) + " out of range");
        *out = static_cast<uint16_t>(v);
        return true;
    }
    // A style: terms joined by '|', each may be "NOT term" (bits cleared from the defaults).
    bool Style(uint32_t* style) {
        // Bits are collected first and applied at the end, with clearing last, so the order of
        // terms does not matter. Starting from 0x50010000, "0x800000 | NOT 0x10000" gives
        // 0x50810000 and then 0x50800000.
        uint32_t set = 0, clear = 0;
        for (;;) {
            bool negate = false;
            if (IsWord("NOT")) {
                ts_.Next();
                negate = true;
            }
            uint32_t v;
            // Reads a Term and not an Expression, because Expression would swallow the '|' and run
            // into a following NOT, which it cannot read.
            if (!Term(&v))
                return false;
            (negate ? clear : set) |= v;
            if (!IsPunct("|"))
                break;
            ts_.Next();
        }
        *style = (*style | set) & ~clear;
        return true;
    }
    // An empty text is accepted here; callers that need content check for it themselves.
    bool Text(std::string* out) {
        if (ts_.Peek().kind != TokenKind::String)
            return Fail("expected a text in double quotes");
        *out = ts_.Next().text;
        return true;
    }

    // A resource's name: a number (or a defined name) is an ordinal, a word or text a name.
    bool ResourceName(Name* name) {
        Token t = ts_.Peek();
        uint32_t v;
        // The lookup only decides whether this is a number. The token is still unread, so Word16
        // parses it again as the start of a whole expression, and "100 + 1" names resource 101.
        if (t.kind == TokenKind::Number ||
            (t.kind == TokenKind::Word && BuiltinConstant(t.text, &v))) {
            uint16_t ordinal;
            if (!Word16(&ordinal, "resource number"))
                return false;
            if (ordinal == 0)
                return Fail("resource number 0 is not allowed");
            name->ordinal = ordinal;
            return true;
        }
        if (t.kind == TokenKind::Word || t.kind == TokenKind::String) {
            if (t.text.empty())
                return Fail("empty resource name");
            // Capitals make names compare without regard to case in the duplicate checks. The
            // ordinal is left alone, and callers tell the two forms apart by whether `name` is
            // empty.
            name->name = platform::UpperCase(t.text);
            ts_.Next();
            return true;
        }
        return Fail("expected a resource name");
    }

    bool ParseResource() {
        // Must come before ResourceName, which would take the word STRINGTABLE as the name of a
        // resource.
        if (IsWord("STRINGTABLE")) {
            ts_.Next();
            return StringTable();
        }
        Name name;
        // Saved before the name is read, so that Dialog can report a duplicate on the line where
        // the statement starts.
        int line = ts_.Peek().line;
        if (!ResourceName(&name))
            return false;
        if (ts_.Peek().kind != TokenKind::Word)
            return Fail("expected a resource type");
        std::string type = platform::UpperCase(ts_.Peek().text);
        if (type == "DIALOG") {
            ts_.Next();
            return Dialog(name, line);
        }
        if (type == "ICON") {
            ts_.Next();
            return IconResource(name);
        }
        if (type == "VERSIONINFO") {
            ts_.Next();
            return VersionInfo(name);
        }
        // The type word is still unread here, so the error falls on it.
        return Fail("unsupported resource type '" + ts_.Peek().text + "'");
    }

    // Tables add to one shared map, so an id must be unique over the whole script and not just
    // within its own block.
    bool StringTable() {
        SkipMemoryOptions();
        if (!Begin())
            return false;
        while (!AtEndOfBlock()) {
            if (ts_.AtEnd())
                return Fail("STRINGTABLE without END");
            uint16_t id;
            // By the time the text can be checked, the next token may be on a later line; the
            // checks below report this one.
            const int line = ts_.Peek().line;
            if (!Word16(&id, "string id"))
                return false;
            // The comma can be left out because a quoted text cannot continue the expression
            // before it.
            Optional(",");
            std::string text;
            if (!Text(&text))
                return false;
            // Counts bytes after escapes are resolved, so \x41 is one character here.
            if (text.size() > 255)
                return FailAt(line,
                              "string " + std::to_string(id) + " is longer than 255 characters");
            if (text.find('\0') != std::string::npos)
                return FailAt(line, "string " + std::to_string(id) + " holds a zero byte");
            // emplace keeps the first entry and reports false for an id already present, which
            // makes it both the insertion and the duplicate test.
            if (!out_->strings.emplace(id, text).second)
                return FailAt(line, "string id " + std::to_string(id) + " defined twice");
        }
        ts_.Next();
        return true;
    }

    bool Dialog(const Name& name, int line) {
        // The type needs its rc:: prefix because inside Parser the plain name Dialog means this
        // method.
        for (const rc::Dialog& d : out_->dialogs) {
            if (d.id == name)
                return FailAt(line, "dialog defined twice");
        }
        rc::Dialog d;
        d.id = name;
        d.line = line;
        SkipMemoryOptions();
        if (!Int16(&d.x, "x") || !Comma() || !Int16(&d.y, "y") || !Comma() ||
            !Int16(&d.cx, "width") || !Comma() || !Int16(&d.cy, "height"))
            return false;
        bool styleGiven = false;
        // The optional statements may come in any order, and the first word that is none of them
        // ends the list. A repeated statement is parsed again; the rules that depend on several of
        // them are applied after the loop.
        for (;;) {
            if (IsWord("STYLE")) {
                ts_.Next();
                // Zero means that a STYLE statement replaces the default style instead of adding
                // to it.
                d.style = 0;
                if (!Style(&d.style))
                    return false;
                styleGiven = true;
            } else if (IsWord("EXSTYLE")) {
                ts_.Next();
                if (!Style(&d.exStyle))
                    return false;
            } else if (IsWord("CAPTION")) {
                ts_.Next();
                if (!Text(&d.caption))
                    return false;
            } else if (IsWord("MENU")) {
                ts_.Next();
                Name menu;
                if (!ResourceName(&menu))
                    return false;
                // A numbered menu becomes text with a '#' in front: menu 7 is stored as "#7", a
                // named one in capitals.
                d.menu = menu.name.empty() ? "#" + std::to_string(menu.ordinal) : menu.name;
            } else if (IsWord("CLASS")) {
                ts_.Next();
                if (!Text(&d.className))
                    return false;
            } else if (IsWord("FONT")) {
                ts_.Next();
                if (!Word16(&d.pointSize, "point size") || !Comma() || !Text(&d.faceName))
                    return false;
                if (d.pointSize == 0)
                    return Fail("font size 0");
            } else {
                break;
            }
        }
        // A flag is needed because a STYLE that evaluates to 0 is still an explicit choice and
        // must not get the default.
        if (!styleGiven)
            d.style = 0x80880000; // WS_POPUP | WS_BORDER | WS_SYSMENU
        // Done after the loop, so it works whether CAPTION comes before or after STYLE, and a NOT
        // in STYLE does not remove the bit.
        if (!d.caption.empty())
            d.style |= kCaption;
        if (!d.faceName.empty())
            d.style |= kSetFont;
        if (!Begin())
            return false;
        while (!AtEndOfBlock()) {
            // At the end of the input AtEndOfBlock stays false, so this gives the error that names
            // the real cause.
            if (ts_.AtEnd())
                return Fail("DIALOG without END");
            Control c;
            if (!ControlStatement(&c))
                return false;
            d.controls.push_back(c);
        }
        ts_.Next();
        // Stored only once its block is closed, so the Script does not receive a half-read dialog.
        out_->dialogs.push_back(d);
        return true;
    }

    // Reads one statement in one of three layouts: CONTROL with everything spelled out, ICON with
    // optional size, and the table-driven rest. `c` may be partly filled on failure; Dialog then
    // drops it.
    bool ControlStatement(Control* c) {
        if (ts_.Peek().kind != TokenKind::Word)
            return Fail("expected a control statement");
        std::string kind = platform::UpperCase(ts_.Peek().text);
        ts_.Next();
        if (kind == "CONTROL") {
            // CONTROL text, id, class, style, x, y, cx, cy [, exstyle]
            if (!ControlText(c, false) || !Comma() || !Int16(&c->id, "control id") || !Comma())
                return false;
            Token cls = ts_.Peek();
            if (cls.kind == TokenKind::String || cls.kind == TokenKind::Word) {
                // A bare class name is put in capitals like the names in ControlKinds; a quoted
                // one keeps its spelling.
                c->className =
                    cls.kind == TokenKind::Word ? platform::UpperCase(cls.text) : cls.text;
                ts_.Next();
            } else {
                return Fail("expected a class name");
            }
            // Has to be set before Style runs, since Style changes the value it finds.
            c->style = kChildVisible;
            if (c->className.empty())
                return Fail("empty class name");
            if (!Comma() || !Style(&c->style) || !Comma() || !Rect(c))
                return false;
            // True when no comma follows; otherwise the comma is consumed and the result is that
            // of the extended style. The same pattern serves the other optional tails below.
            return !Optional(",") || Style(&c->exStyle);
        }
        auto it = ControlKinds().find(kind);
        if (it == ControlKinds().end())
            return Fail("unknown control statement '" + kind + "'");
        const ControlKind& k = it->second;
        c->className = k.className;
        // These are defaults for the optional style at the end of the statement. PUSHBUTTON starts
        // at 0x50010000, so "NOT 0x10000" there leaves 0x50000000.
        c->style = kChildVisible | k.style;
        // Kinds such as EDITTEXT have no text in the statement and begin directly with the id.
        // ICON alone lets the text be a resource name or number.
        if (k.hasText && (!ControlText(c, kind == "ICON") || !Comma()))
            return false;
        if (!Int16(&c->id, "control id") || !Comma())
            return false;
        if (kind == "ICON") {
            // ICON text, id, x, y [, cx, cy [, style]]
            if (!Int16(&c->x, "x") || !Comma() || !Int16(&c->y, "y"))
                return false;
            // Without a size, cx and cy keep the values the Control was created with.
            if (!Optional(","))
                return true;
            if (!Int16(&c->cx, "width") || !Comma() || !Int16(&c->cy, "height"))
                return false;
            return !Optional(",") || Style(&c->style);
        }
        // text, id, x, y, cx, cy [, style [, exstyle]]
        if (!Rect(c))
            return false;
        if (!Optional(","))
            return true;
        return Style(&c->style) && (!Optional(",") || Style(&c->exStyle));
    }

    // A control's text: in quotes; for ICON also a bare name or an ordinal.
    bool ControlText(Control* c, bool resourceName) {
        Token t = ts_.Peek();
        if (t.kind == TokenKind::String) {
            c->text = t.text;
            ts_.Next();
            return true;
        }
        if (resourceName && (t.kind == TokenKind::Number || t.kind == TokenKind::Word)) {
            // ResourceName fills either the name or the ordinal. Copying both leaves the text
            // empty for a numbered icon, so the ordinal is what identifies it.
            Name n;
            if (!ResourceName(&n))
                return false;
            c->text = n.name;
            c->textOrdinal = n.ordinal;
            return true;
        }
        return Fail("expected a control text in double quotes");
    }

    // Short-circuiting stops at the first bad value or missing comma, whose error is then already
    // recorded.
    bool Rect(Control* c) {
        return Int16(&c->x, "x") && Comma() && Int16(&c->y, "y") && Comma() &&
               Int16(&c->cx, "width") && Comma() && Int16(&c->cy, "height");
    }

    bool IconResource(const Name& name) {
        for (const Icon& i : out_->icons) {
            if (i.id == name)
                return Fail("icon defined twice");
        }
        SkipMemoryOptions();
        Token t = ts_.Peek();
        // A bare file name such as app.ico works because the lexer lets a word contain dots. A
        // path with a slash needs quotes.
        if (t.kind != TokenKind::String && t.kind != TokenKind::Word)
            return Fail("expected an icon file name");
        Icon icon;
        icon.id = name;
        icon.path = t.text;
        // The order is the search order: the script's own folder wins over the include folders. A
        // path starting with '/' replaces the whole list.
        std::vector<std::string> candidates = {FolderOf(file_) + "/" + t.text};
        for (const std::string& dir : includeDirs_)
            candidates.push_back(dir + "/" + t.text);
        if (!t.text.empty() && t.text[0] == '/')
            candidates = {t.text};
        std::string bytes;
        bool found = false;
        for (const std::string& c : candidates) {
            if (ReadFile(c, &bytes)) {
                found = true;
                break;
            }
        }
        if (!found)
            return Fail("cannot open icon file \"" + t.text + "\"");
        // Decoding serves as a check here: the picture is dropped, and the Script keeps the file's
        // bytes as they were read.
        platform::IconPicture picture;
        std::string why;
        if (!platform::DecodeIcoFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     &picture, &why))
            return Fail("icon file \"" + t.text + "\": " + why);
        icon.bytes.assign(bytes.begin(), bytes.end());
        // The file name is consumed only now, so that the open and decode errors above point at
        // it.
        ts_.Next();
        out_->icons.push_back(icon);
        return true;
    }

    // Needs exactly four values, so 1,2 fails for lack of a comma. The array is passed by
    // reference to keep its length in the type.
    bool VersionNumbers(uint16_t (&parts)[4]) {
        for (int i = 0; i < 4; ++i) {
            if (i > 0 && !Comma())
                return false;
            if (!Word16(&parts[i], "version number"))
                return false;
        }
        return true;
    }

    bool VersionInfo(const Name& name) {
        // A reference into the Script: fields are written as they are read, so a failure further
        // on leaves them partly set.
        Version& v = out_->version;
        if (v.present)
            return Fail("more than one VERSIONINFO");
        if (!name.name.empty())
            return Fail("VERSIONINFO needs a number");
        v.present = true;
        v.id = name.ordinal;
        for (;;) {
            if (IsWord("FILEVERSION")) {
                ts_.Next();
                if (!VersionNumbers(v.fileVersion))
                    return false;
            } else if (IsWord("PRODUCTVERSION")) {
                ts_.Next();
                if (!VersionNumbers(v.productVersion))
                    return false;
            } else if (IsWord("FILEFLAGSMASK") || IsWord("FILEFLAGS") || IsWord("FILEOS") ||
                       IsWord("FILETYPE") || IsWord("FILESUBTYPE")) {
                // Kept because Expression moves the stream on, and the keyword is needed
                // afterwards to choose the field.
                std::string which = platform::UpperCase(ts_.Next().text);
                uint32_t value;
                if (!Expression(&value))
                    return false;
                (which == "FILEFLAGSMASK" ? v.fileFlagsMask
                 : which == "FILEFLAGS"   ? v.fileFlags
                 : which == "FILEOS"      ? v.fileOS
                 : which == "FILETYPE"    ? v.fileType
                                          : v.fileSubtype) = value;
            } else {
                break;
            }
        }
        if (!Begin())
            return false;
        // Needs no test for the end of input: there the next token is not BLOCK or VALUE, so these
        // loops fail instead of spinning.
        while (!AtEndOfBlock()) {
            if (!IsWord("BLOCK"))
                return Fail("expected BLOCK");
            ts_.Next();
            std::string block;
            const int blockLine = ts_.Peek().line;
            if (!Text(&block) || !Begin())
                return false;
            // Block names are compared exactly, capitals included, unlike the keywords around
            // them.
            if (block == "StringFileInfo") {
                if (!IsWord("BLOCK"))
                    return Fail("expected BLOCK");
                ts_.Next();
                // StringFileInfo holds one inner block whose name is kept in stringBlock. Two ends
                // follow: the inner one is consumed after the values, the outer one by the shared
                // code below.
                if (!Text(&v.stringBlock) || !Begin())
                    return false;
                while (!AtEndOfBlock()) {
                    if (!IsWord("VALUE"))
                        return Fail("expected VALUE");
                    ts_.Next();
                    std::string key, value;
                    if (!Text(&key) || !Comma() || !Text(&value))
                        return false;
                    // Scripts often end these values with an explicit \0. Dropping trailing zero
                    // bytes makes "1.0\0" and "1.0" the same three characters.
                    while (!value.empty() && value.back() == '\0')
                        value.pop_back();
                    v.strings.emplace_back(key, value);
                }
                ts_.Next();
            } else if (block == "VarFileInfo") {
                while (!AtEndOfBlock()) {
                    if (!IsWord("VALUE"))
                        return Fail("expected VALUE");
                    ts_.Next();
                    std::string key;
                    if (!Text(&key))
                        return false;
                    // Values of other keys are still read and range-checked, so that the stream
                    // moves past them, but are not stored. "Translation", 0x409, 1252 adds two
                    // entries.
                    while (Optional(",")) {
                        uint16_t word;
                        if (!Word16(&word, "translation"))
                            return false;
                        if (key == "Translation")
                            v.translation.push_back(word);
                    }
                }
            } else {
                return FailAt(blockLine, "unknown version block \"" + block + "\"");
            }
            // Catches a second inner block in StringFileInfo, which would otherwise be taken for
            // the end of the block.
            if (!AtEndOfBlock())
                return Fail("expected END");
            ts_.Next();
        }
        ts_.Next();
        return true;
    }

    // Shared with ParseScript, not owned. Since it moves forward only, a routine must decide by
    // Peek before it calls Next.
    TokenStream& ts_;
    // Used to find the script's folder when icon files are searched.
    const std::string& file_;
    const std::vector<std::string>& includeDirs_;
    Script* out_;
    Diagnostic* error_;
    int depth_ = 0; // levels of Term being parsed
};

} // namespace

bool ParseScript(const std::string& file, const std::string& text,
                 const std::vector<std::string>& includeDirs, Script* out, Diagnostic* error) {
    TokenStream ts;
    // A failed load returns before *out is reset, so the caller's Script is then unchanged. A
    // failure while parsing can leave a partial one.
    if (!ts.Load(file, text, includeDirs, error))
        return false;
    *out = Script();
    Parser parser(ts, file, includeDirs, out, error);
    return parser.ParseAll();
}

} // namespace rc
