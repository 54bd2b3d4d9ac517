// The help source language and the binary help file: what a source compiles to, the errors
// with their lines, and a reader that accepts only whole, well-formed files.
#include "platform/help/help_file_format.h"
#include "platform/help/help_source.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::help;

namespace {

// Tests the path from help source to Document to file bytes and back. Parse() compiles a source
// that must be valid; its result is compared with a document built by hand, encoded and decoded
// again, or damaged on purpose before decoding. Bad sources and bad files are each paired with a
// piece of the message they must produce, and for sources also with the line.
Document Parse(const std::string& source) {
    Document doc;
    SourceError error;
    // A fatal assertion cannot be used in a function that returns a value, so after a failure the
    // test goes on with whatever the parser left in `doc`.
    EXPECT_TRUE(ParseHelpSource(source, &doc, &error)) << error.line << ": " << error.message;
    return doc;
}

Span Text(const char* text) {
    return Span{text, false, 0};
}
Span Link(const char* text, uint32_t target) {
    return Span{text, true, target};
}

// Packs the joining and escaping rules into one text: a paragraph and an item that run over two
// lines, escaped brackets and backslash, CR LF line ends, and a tab inside a link.
const char kSample[] = "# a comment\n"
                       ".title Sample Help\n"
                       "\n"
                       ".topic 7 First topic\n"
                       "One paragraph that goes on\n"
                       "  over two lines.\n"
                       "\n"
                       ".heading A heading\n"
                       "- An item with a [link](8)\n"
                       "continued here.\n"
                       "- A second item, \\[plain\\] and a back\\\\slash.\n"
                       ".topic 8 Second topic\r\n"
                       "See [the first\ttopic](7) again.\r\n";

} // namespace

TEST(HelpSource, BuildsTopicsBlocksAndLinks) {
    Document doc = Parse(kSample);
    Document expected;
    expected.title = "Sample Help";
    // A line break inside a block becomes one blank and the next line's indent is dropped, so
    // "goes on\n  over" reads "goes on over". After a link that blank opens the following span, as
    // in " continued here.". The tab inside the link also becomes a blank, and no CR survives.
    expected.topics = {
        Topic{7,
              "First topic",
              {Block{BlockKind::Paragraph, {Text("One paragraph that goes on over two lines.")}},
               Block{BlockKind::Heading, {Text("A heading")}},
               Block{BlockKind::Bullet,
                     {Text("An item with a "), Link("link", 8), Text(" continued here.")}},
               Block{BlockKind::Bullet, {Text("A second item, [plain] and a back\\slash.")}}}},
        Topic{8,
              "Second topic",
              {Block{BlockKind::Paragraph,
                     {Text("See "), Link("the first topic", 7), Text(" again.")}}}},
    };
    EXPECT_EQ(doc, expected);
}

TEST(HelpSource, ReportsTheFirstErrorWithItsLine) {
    const struct {
        const char* source;
        int line;
        const char* message;
    } cases[] = {
        {"", 1, "no .title"},
        {".title T\n", 1, "no .topic"},
        {".title T\n.title U\n", 2, "a second .title"},
        {".title\n", 1, ".title without a title"},
        {".topic 1 A\ntext\n", 1, ".topic before the .title"},
        {".title T\ntext\n", 2, "text before the first .topic"},
        {".title T\n.topic x A\ntext\n", 2, "context number"},
        {".title T\n.topic 4294967296 A\ntext\n", 2, "context number"},
        {".title T\n.topic 1\ntext\n", 2, ".topic without a title"},
        {".title T\n.topic 1 A\ntext\n.topic 1 B\ntext\n", 4, "a second topic for context 1"},
        {".title T\n.topic 1 A\n\n.topic 2 B\ntext\n", 2, "topic 1 has no text"},
        {".title T\n.topic 1 A\n.heading\n", 3, ".heading without text"},
        {".title T\n.topic 1 A\n.bold x\n", 3, "unknown directive '.bold'"},
        {".title T\n.topic 1 A\nsee [it(1)\n", 3, "closing ']'"},
        {".title T\n.topic 1 A\nsee [it]\n", 3, "context number in parentheses"},
        {".title T\n.topic 1 A\nsee [it](one)\n", 3, "context number in parentheses"},
        {".title T\n.topic 1 A\nsee [ ](1)\n", 3, "a link without text"},
        {".title T\n.topic 1 A\nsee [a [b]](1)\n", 3, "a '[' inside a link"},
        {".title T\n.topic 1 A\nstray ] here\n", 3, "outside a link"},
        {".title T\n.topic 1 A\ntext\n-  \n", 4, "a list item without text"},
        {".title T\n.topic 1 A\nfirst\n\nsee [it](2)\n", 5, "context 2, which has no topic"},
        {".title T\n.topic 1 A\ncaf\xc3\xa9\n", 3, "not printable ASCII"},
        {".title T\n.topic 1 A\nbell\a\n", 3, "not printable ASCII"},
    };
    for (const auto& c : cases) {
        Document doc;
        SourceError error;
        EXPECT_FALSE(ParseHelpSource(c.source, &doc, &error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        // Only a part of the message is compared, so its wording can change around that part.
        EXPECT_NE(error.message.find(c.message), std::string::npos)
            << c.source << " gave: " << error.message;
    }
}

TEST(HelpFileFormat, ReadsBackWhatWasWritten) {
    Document doc = Parse(kSample);
    std::vector<uint8_t> bytes = EncodeHelpFile(doc);
    Document read;
    std::string error;
    ASSERT_TRUE(
        DecodeHelpFile(std::string_view((const char*)bytes.data(), bytes.size()), &read, &error))
        << error;
    EXPECT_EQ(read, doc);
}

TEST(HelpFileFormat, RefusesEveryTruncationAndTrailingBytes) {
    std::vector<uint8_t> bytes = EncodeHelpFile(Parse(kSample));
    std::string whole((const char*)bytes.data(), bytes.size());
    // Runs from the empty file to the file short of its last byte, so a cut inside a count, a text
    // or a topic must be noticed wherever it falls.
    for (size_t n = 0; n < whole.size(); ++n) {
        Document read;
        std::string error;
        EXPECT_FALSE(DecodeHelpFile(whole.substr(0, n), &read, &error)) << n;
        EXPECT_FALSE(error.empty());
    }
    Document read;
    std::string error;
    EXPECT_FALSE(DecodeHelpFile(whole + "x", &read, &error));
    EXPECT_NE(error.find("after the last topic"), std::string::npos) << error;
}

TEST(HelpFileFormat, RefusesDamagedContents) {
    Document good = Parse(kSample);
    // Changes a copy of the good document and encodes it. The encoder writes the faulty contents
    // as they are, which leaves the refusal to the decoder.
    auto damaged = [&](auto change) {
        Document doc = good;
        change(doc);
        std::vector<uint8_t> bytes = EncodeHelpFile(doc);
        return std::string((const char*)bytes.data(), bytes.size());
    };
    // Overwrites one encoded byte, for the parts of the file that a Document does not hold.
    auto patched = [&](size_t at, char value) {
        std::vector<uint8_t> bytes = EncodeHelpFile(good);
        bytes[at] = (uint8_t)value;
        return std::string((const char*)bytes.data(), bytes.size());
    };
    // Giving the second topic context 7 also leaves the first topic's link to 8 without a target,
    // so the decoder has to report the duplicate ahead of the missing topic. The link changed to
    // 99 is the second span of "See the first topic again."; the other spans there are plain text.
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {patched(0, 'X'), "not a help file"},
        {patched(8, 2), "another version"},
        {damaged([](Document& d) { d.topics.clear(); }), "without topics"},
        {damaged([](Document& d) { d.title.clear(); }), "empty file title"},
        {damaged([](Document& d) { d.topics[0].title.clear(); }), "empty topic title"},
        {damaged([](Document& d) { d.topics[1].context = 7; }), "context 7 appears twice"},
        {damaged([](Document& d) { d.topics[1].blocks[0].spans[1].target = 99; }), "context 99"},
        {damaged([](Document& d) { d.topics[0].blocks[0].spans.clear(); }), "empty paragraph"},
        {damaged([](Document& d) { d.topics[0].blocks[0].spans[0].text[3] = '\n'; }),
         "control character"},
        {damaged([](Document& d) { d.topics[0].blocks[1].kind = (BlockKind)9; }),
         "unknown kind of paragraph"},
    };
    for (const auto& c : cases) {
        Document read;
        std::string error;
        EXPECT_FALSE(DecodeHelpFile(c.bytes, &read, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << " gave: " << error;
    }
}
