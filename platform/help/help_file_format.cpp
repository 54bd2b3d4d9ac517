/*
 * Turns a Document into the bytes of a help file and back. Encoding walks title, topics, blocks
 * and spans and appends each to a Writer; decoding makes the same walk with a Reader, so a change
 * to one walk needs its match in the other. The Reader keeps its first fault and yields zeros
 * afterwards, which lets the nested read functions go on without testing each value and ends their
 * loops. The decoded document reaches the caller only after the end of the bytes and the links
 * between topics have been checked.
 */
#include "platform/help/help_file_format.h"

#include <set>

namespace platform::help {
namespace {

constexpr char kMagic[8] = {'O', 'R', 'V', 'H', 'E', 'L', 'P', 0x1A};
constexpr uint16_t kVersion = 1;
constexpr uint8_t kTextSpan = 0;
constexpr uint8_t kLinkSpan = 1;

// Numbers are built from U8 upwards, low byte first, so the file does not depend on the host's
// byte order: U16(0x0102) writes 02 01.
class Writer {
  public:
    void U8(uint8_t v) { out_.push_back(v); }
    void U16(uint16_t v) {
        U8((uint8_t)v);
        U8((uint8_t)(v >> 8));
    }
    void U32(uint32_t v) {
        U16((uint16_t)v);
        U16((uint16_t)(v >> 16));
    }
    // The length goes out in 16 bits, so a text must be at most 65535 bytes long.
    void Text(const std::string& s) {
        U16((uint16_t)s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }
    void Bytes(const char* p, size_t n) { out_.insert(out_.end(), p, p + n); }
    // Moves the buffer out, so this is the last call on a Writer.
    std::vector<uint8_t> Take() { return std::move(out_); }

  private:
    std::vector<uint8_t> out_;
};

// Reads forward through the bytes; the first fault sticks and every later read yields zero.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    // Keeps the first reason only, with the position at that moment; later faults are mere
    // consequences of it.
    void Fail(const std::string& why) {
        if (error_.empty())
            error_ = why + " at byte " + std::to_string(pos_);
    }

    uint8_t U8() {
        if (!Have(1))
            return 0;
        return (uint8_t)bytes_[pos_++];
    }
    uint16_t U16() {
        // The low half is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated.
        uint16_t lo = U8();
        return (uint16_t)(lo | (uint16_t)U8() << 8);
    }
    uint32_t U32() {
        uint32_t lo = U16();
        return lo | (uint32_t)U16() << 16;
    }
    std::string Text(const char* what) {
        size_t length = U16();
        if (!Have(length))
            return std::string();
        std::string s(bytes_.substr(pos_, length));
        for (unsigned char c : s)
            if (!IsTextCharacter(c)) {
                // Raised before pos_ moves, so the message gives the position where the text
                // starts, not that of the bad character.
                Fail(std::string("a control character in ") + what);
                return std::string();
            }
        pos_ += length;
        // After a successful read an empty text is itself a fault; texts cut short by an earlier
        // fault have already returned above.
        if (s.empty())
            Fail(std::string("an empty ") + what);
        return s;
    }
    // Compares at offset 0, so it must be the first read. On fewer than 8 bytes Have has already
    // recorded that the file ends early, and that message stands.
    bool Magic() {
        if (!Have(sizeof kMagic) ||
            bytes_.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) {
            Fail("not a help file");
            return false;
        }
        pos_ += sizeof kMagic;
        return true;
    }

  private:
    bool Have(size_t n) {
        if (Failed())
            return false;
        // pos_ moves only after this test has passed, so it never exceeds the size and the
        // subtraction cannot wrap.
        if (bytes_.size() - pos_ < n) {
            Fail("the file ends early");
            return false;
        }
        return true;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    std::string error_;
};

Span ReadSpan(Reader& in) {
    Span span;
    uint8_t kind = in.U8();
    if (kind == kLinkSpan) {
        span.isLink = true;
        span.target = in.U32();
    } else if (kind != kTextSpan) {
        // No return is needed: with the fault recorded, the Text call below reads nothing and the
        // callers' loops stop.
        in.Fail("an unknown kind of text");
    }
    span.text = in.Text("text");
    return span;
}

Block ReadBlock(Reader& in) {
    Block block;
    uint8_t kind = in.U8();
    if (kind > kLastBlockKind)
        in.Fail("an unknown kind of paragraph");
    // A value out of range may be stored here, but the recorded fault makes DecodeHelpFile drop
    // the whole document.
    block.kind = (BlockKind)kind;
    uint16_t spans = in.U16();
    if (spans == 0)
        in.Fail("an empty paragraph");
    // The test for a fault matters with damaged counts: a file that claims 65535 spans and then
    // ends stops at the first missing one instead of adding empty spans.
    for (uint16_t i = 0; i < spans && !in.Failed(); ++i)
        block.spans.push_back(ReadSpan(in));
    return block;
}

Topic ReadTopic(Reader& in) {
    Topic topic;
    topic.context = in.U32();
    topic.title = in.Text("topic title");
    // A count of zero is accepted: a topic may have a title alone, while a block needs at least
    // one span.
    uint16_t blocks = in.U16();
    for (uint16_t i = 0; i < blocks && !in.Failed(); ++i)
        topic.blocks.push_back(ReadBlock(in));
    return topic;
}

// Contexts unique and every link aimed at a topic of the file.
bool CheckReferences(const Document& document, std::string* error) {
    // All contexts are gathered before any link is checked, so a link may point to a topic later
    // in the file.
    std::set<uint32_t> contexts;
    for (const Topic& topic : document.topics)
        if (!contexts.insert(topic.context).second) {
            *error = "context " + std::to_string(topic.context) + " appears twice";
            return false;
        }
    for (const Topic& topic : document.topics)
        for (const Block& block : topic.blocks)
            for (const Span& span : block.spans)
                if (span.isLink && !contexts.count(span.target)) {
                    *error = "a link to context " + std::to_string(span.target) +
                             ", which the file lacks";
                    return false;
                }
    return true;
}

} // namespace

std::vector<uint8_t> EncodeHelpFile(const Document& document) {
    Writer out;
    out.Bytes(kMagic, sizeof kMagic);
    out.U16(kVersion);
    out.Text(document.title);
    out.U16((uint16_t)document.topics.size());
    for (const Topic& topic : document.topics) {
        out.U32(topic.context);
        out.Text(topic.title);
        out.U16((uint16_t)topic.blocks.size());
        for (const Block& block : topic.blocks) {
            out.U8((uint8_t)block.kind);
            out.U16((uint16_t)block.spans.size());
            for (const Span& span : block.spans) {
                // The kind goes before the target, as it tells the reader whether a target follows
                // at all.
                out.U8(span.isLink ? kLinkSpan : kTextSpan);
                if (span.isLink)
                    out.U32(span.target);
                out.Text(span.text);
            }
        }
    }
    return out.Take();
}

bool DecodeHelpFile(std::string_view bytes, Document* document, std::string* error) {
    Reader in(bytes);
    Document read;
    // The version is read only when the magic matched; otherwise the fault is already recorded and
    // the reads below do nothing.
    if (in.Magic() && in.U16() != kVersion)
        in.Fail("a help file of another version");
    read.title = in.Text("file title");
    uint16_t topics = in.U16();
    if (!in.Failed() && topics == 0)
        in.Fail("a help file without topics");
    for (uint16_t i = 0; i < topics && !in.Failed(); ++i)
        read.topics.push_back(ReadTopic(in));
    // Running out of topics is not enough: bytes left over mean the counts and the contents
    // disagree.
    if (!in.Failed() && !in.AtEnd())
        in.Fail("bytes after the last topic");
    if (in.Failed()) {
        *error = in.Error();
        return false;
    }
    // Works on the local document, so the caller's one keeps its old contents on every failure.
    if (!CheckReferences(read, error))
        return false;
    *document = std::move(read);
    return true;
}

} // namespace platform::help
