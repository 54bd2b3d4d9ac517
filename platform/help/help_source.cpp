/*
 * Parses help source line by line into a Document and stops at the first error. ParseHelpSource
 * cuts the text at newlines, hands each line to Parser::Line and calls Finish once at the end.
 * Text gathers in one pending block, which EndBlock closes and AppendSpans then splits into plain
 * and link spans. Links are noted along the way and checked in Finish, since one may point to a
 * topic further down. The caller's document is assigned only after everything has passed.
 */
#include "platform/help/help_source.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace platform::help {
namespace {

// One ceiling for line length, topics, blocks in a topic, spans in a block and characters in a
// span, so each fits in 16 bits.
constexpr size_t kMaxCount = std::numeric_limits<uint16_t>::max();

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    s = TrimLeft(s);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A context number: decimal digits only, within 32 bits.
bool ParseContext(std::string_view digits, uint32_t* context) {
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum; 4294967296 also has
    // ten and is caught by the range check below. Leading zeros count as digits.
    if (digits.empty() || digits.size() > 10)
        return false;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (uint64_t)(c - '0');
    }
    if (value > std::numeric_limits<uint32_t>::max())
        return false;
    *context = (uint32_t)value;
    return true;
}

// A link waiting for Finish, with the first line of its block for the error message.
struct PendingLink {
    uint32_t target;
    int line;
};

// State of a single parse. It writes into the document and error it was given, which must outlive
// it. A step that fails has already filled in the error, and its callers just pass the false on.
class Parser {
  public:
    Parser(Document* document, SourceError* error) : doc_(*document), error_(*error) {}

    bool Line(int number, std::string_view line);
    bool Finish(int lastLine);

  private:
    bool Fail(int line, std::string message) {
        error_ = {line, std::move(message)};
        return false;
    }
    bool Directive(int line, std::string_view text);
    bool StartTopic(int line, std::string_view rest);
    bool AddText(int line, std::string_view text, BlockKind kind, bool continues);
    bool AppendSpans(int line, std::string_view text);
    bool EndBlock(int line);
    bool EndTopic(int line);

    Document& doc_;
    SourceError& error_;
    bool haveTitle_ = false;
    // The last element of doc_.topics, null before the first topic. Set again after each
    // push_back, because growing the vector can move the topics.
    Topic* topic_ = nullptr;
    int topicLine_ = 0;
    std::set<uint32_t> contexts_;
    std::vector<PendingLink> links_;
    // True while blockText_ holds text not yet turned into a Block.
    bool inBlock_ = false;
    BlockKind blockKind_ = BlockKind::Paragraph;
    std::string blockText_; // the block's source text so far, lines joined by a space
    // Where the pending block began; its errors surface only when it ends, lines later, and are
    // reported here.
    int blockLine_ = 0;
};

bool Parser::Line(int number, std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() > kMaxCount)
        return Fail(number, "a line longer than 65535 characters");
    std::string text(line);
    for (char& c : text) {
        if (c == '\t')
            c = ' ';
        unsigned char u = (unsigned char)c;
        // Comes before the comment test, so comments must be printable ASCII too.
        if (u < 0x20 || u >= 0x7F)
            return Fail(number, "a character that is not printable ASCII");
    }
    std::string_view view = text;
    // A comment leaves the pending block open, so a paragraph runs on across it.
    if (!view.empty() && view.front() == '#')
        return true;
    if (Trim(view).empty())
        return EndBlock(number);
    // Only a '.' in the first column makes a directive; after a leading blank it is ordinary text.
    if (view.front() == '.')
        return Directive(number, view);
    if (!topic_)
        return Fail(number, "text before the first .topic");
    std::string_view body = TrimLeft(view);
    // The blank after the dash is required: "-5 degrees" stays paragraph text.
    if (body.size() >= 2 && body[0] == '-' && body[1] == ' ') {
        if (Trim(body.substr(2)).empty())
            return Fail(number, "a list item without text");
        return AddText(number, body.substr(2), BlockKind::Bullet, false);
    }
    // With a block open, this line joins it and the Paragraph kind is ignored, which is how a list
    // item runs over several lines.
    return AddText(number, body, BlockKind::Paragraph, inBlock_);
}

bool Parser::Directive(int line, std::string_view text) {
    size_t space = text.find(' ');
    std::string_view name = text.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? "" : Trim(text.substr(space));
    if (name == ".title") {
        if (haveTitle_)
            return Fail(line, "a second .title");
        if (topic_)
            return Fail(line, ".title after the first .topic");
        if (rest.empty())
            return Fail(line, ".title without a title");
        doc_.title = std::string(rest);
        haveTitle_ = true;
        return true;
    }
    if (name == ".topic")
        return StartTopic(line, rest);
    if (name == ".heading") {
        if (!topic_)
            return Fail(line, ".heading before the first .topic");
        if (rest.empty())
            return Fail(line, ".heading without text");
        // Closed before and after, so the heading takes no text from the paragraph above and the
        // next line starts a new one.
        return EndBlock(line) && AddText(line, rest, BlockKind::Heading, false) && EndBlock(line);
    }
    return Fail(line, "unknown directive '" + std::string(name) + "'");
}

bool Parser::StartTopic(int line, std::string_view rest) {
    if (!haveTitle_)
        return Fail(line, ".topic before the .title");
    // Ends the previous topic before looking at this line's own arguments, so errors come out in
    // source order.
    if (!EndTopic(line))
        return false;
    size_t space = rest.find(' ');
    uint32_t context;
    if (!ParseContext(rest.substr(0, space), &context))
        return Fail(line, ".topic needs a context number from 0 to 4294967295");
    std::string_view title = space == std::string_view::npos ? "" : Trim(rest.substr(space));
    if (title.empty())
        return Fail(line, ".topic without a title");
    if (!contexts_.insert(context).second)
        return Fail(line, "a second topic for context " + std::to_string(context));
    if (doc_.topics.size() == kMaxCount)
        return Fail(line, "too many topics");
    doc_.topics.push_back(Topic{context, std::string(title), {}});
    topic_ = &doc_.topics.back();
    topicLine_ = line;
    return true;
}

bool Parser::AddText(int line, std::string_view text, BlockKind kind, bool continues) {
    if (continues) {
        // Lines are joined before links are looked for, so a link's text may wrap in the source.
        blockText_ += ' ';
        blockText_ += Trim(text);
        return true;
    }
    if (!EndBlock(line))
        return false;
    inBlock_ = true;
    blockKind_ = kind;
    blockText_ = std::string(Trim(text));
    blockLine_ = line;
    return true;
}

// Does nothing without a pending block, so callers may call it freely. The Block is pushed empty
// first because AppendSpans fills the topic's last one.
bool Parser::EndBlock(int line) {
    (void)line;
    if (!inBlock_)
        return true;
    inBlock_ = false;
    if (topic_->blocks.size() == kMaxCount)
        return Fail(blockLine_, "too many paragraphs in the topic");
    topic_->blocks.push_back(Block{blockKind_, {}});
    return AppendSpans(blockLine_, blockText_);
}

// Splits a block's text into plain spans and links.
bool Parser::AppendSpans(int line, std::string_view text) {
    std::vector<Span>& spans = topic_->blocks.back().spans;
    std::string plain;
    // Pushes the plain text gathered so far, keeping spans in reading order; skipping empty text
    // leaves no blank span between adjacent links.
    auto flush = [&]() {
        if (!plain.empty())
            spans.push_back(Span{plain, false, 0});
        plain.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Before any other character, or at the end of the text, the backslash stands for itself.
        if (c == '\\' && i + 1 < text.size() &&
            (text[i + 1] == '[' || text[i + 1] == ']' || text[i + 1] == '\\')) {
            plain += text[++i];
        } else if (c == ']') {
            return Fail(line, "a ']' outside a link (write \\] for a plain one)");
        } else if (c != '[') {
            plain += c;
        } else {
            std::string shown;
            size_t j = i + 1;
            for (; j < text.size() && text[j] != ']'; ++j) {
                if (text[j] == '[')
                    return Fail(line, "a '[' inside a link");
                // Inside a link the backslash takes whatever character follows, so [a\]b](7) shows
                // "a]b".
                if (text[j] == '\\' && j + 1 < text.size())
                    ++j;
                shown += text[j];
            }
            if (j >= text.size())
                return Fail(line, "a link without its closing ']'");
            // In "[Go](12)" j is 3 and close is 7, so the number is the 2 characters from index 5.
            // The '(' must follow the ']' directly.
            size_t close = text.find(')', j);
            uint32_t target;
            if (j + 1 >= text.size() || text[j + 1] != '(' || close == std::string_view::npos ||
                !ParseContext(text.substr(j + 2, close - j - 2), &target))
                return Fail(line, "a link needs its context number in parentheses: [text](9000)");
            if (Trim(shown).empty())
                return Fail(line, "a link without text");
            flush();
            spans.push_back(Span{shown, true, target});
            links_.push_back({target, line});
            i = close;
        }
    }
    flush();
    // The limit on source lines is not enough here, as a block joins many of them.
    for (const Span& span : spans)
        if (span.text.size() > kMaxCount)
            return Fail(line, "a paragraph longer than 65535 characters");
    if (spans.size() > kMaxCount)
        return Fail(line, "too many links in a paragraph");
    return true;
}

bool Parser::EndTopic(int line) {
    if (!EndBlock(line))
        return false;
    // Known only when the topic ends, so the error points back to its .topic line. Before the
    // first topic there is nothing to check.
    if (topic_ && topic_->blocks.empty())
        return Fail(topicLine_, "topic " + std::to_string(topic_->context) + " has no text");
    return true;
}

bool Parser::Finish(int lastLine) {
    // Must come first: closing the last block can still add links to the list checked below.
    if (!EndTopic(lastLine))
        return false;
    if (!haveTitle_)
        return Fail(1, "no .title");
    if (doc_.topics.empty())
        return Fail(lastLine, "no .topic");
    for (const PendingLink& link : links_)
        if (!contexts_.count(link.target))
            return Fail(link.line, "a link to context " + std::to_string(link.target) +
                                       ", which has no topic");
    return true;
}

} // namespace

bool ParseHelpSource(std::string_view source, Document* document, SourceError* error) {
    Document parsed;
    Parser parser(&parsed, error);
    int number = 0;
    size_t start = 0;
    // A final newline adds no extra line, and a last line without one is still read.
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        if (!parser.Line(++number, source.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    if (!parser.Finish(number == 0 ? 1 : number))
        return false;
    *document = std::move(parsed);
    return true;
}

} // namespace platform::help
