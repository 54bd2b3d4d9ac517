// Laying out a topic: greedy line breaks at blanks, links as runs of their own that end at
// their last letter, list items indented behind a bullet, overlong words broken.
#include "platform/help/help_layout.h"

#include <gtest/gtest.h>

using namespace platform::help;

namespace {

// Every character 6 pixels wide; lines 12 pixels high, the title's 16.
const TextMeasure kFixed{
    [](TextStyle, std::string_view text) { return (int)text.size() * 6; },
    [](TextStyle style) { return style == TextStyle::Title ? 16 : 12; },
};

// Checks LayoutTopic, LinkAt and LinkStops with a fixed-width measure, so that positions can be
// worked out by hand instead of depending on a font. Paragraphs() wraps blocks into a topic whose
// title becomes the first laid-out line, which is why the tests skip or expect a leading "Title".
// Lines() turns a layout back into text, with "|" between the runs of one line, and the other
// checks read run positions, bullets and heights directly.
std::string LineText(const LayoutLine& line) {
    std::string text;
    for (const LayoutRun& run : line.runs)
        text += (text.empty() ? "" : "|") + run.text;
    return text;
}

std::vector<std::string> Lines(const TopicLayout& layout) {
    std::vector<std::string> out;
    for (const LayoutLine& line : layout.lines)
        out.push_back(LineText(line));
    return out;
}

Topic Paragraphs(std::vector<Block> blocks) {
    return Topic{1, "Title", std::move(blocks)};
}

// A block of one span that is no link; the target 0 goes unused.
Block Plain(BlockKind kind, const char* text) {
    return Block{kind, {Span{text, false, 0}}};
}

} // namespace

TEST(HelpLayout, BreaksLinesAtBlanksWithinTheWidth) {
    // 8 + 10 characters * 6 + 8: room for ten characters a line.
    const int width = 8 + 60 + 8;
    // The cases are an ordinary break, a word of exactly ten characters that still fits, blanks
    // kept inside a line but dropped at the break, and a 25-letter word cut into 10, 10 and 5 with
    // the next word joining the remainder.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three four", {"one two", "three four"}},
        {"exactly10c next", {"exactly10c", "next"}},
        {"a    wide   gap", {"a    wide", "gap"}},
        {"abcdefghijklmnopqrstuvwxy z", {"abcdefghij", "klmnopqrst", "uvwxy z"}},
    };
    for (const auto& c : cases) {
        TopicLayout layout =
            LayoutTopic(Paragraphs({Plain(BlockKind::Paragraph, c.text)}), width, kFixed);
        std::vector<std::string> lines = Lines(layout);
        ASSERT_EQ(lines.front(), "Title");
        // The title has been checked, and the cases list only the paragraph's lines.
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines) << c.text;
        for (const LayoutLine& line : layout.lines)
            EXPECT_LE(line.runs.back().x + line.runs.back().width, width - kHelpMargin);
    }
}

TEST(HelpLayout, LinksAreRunsThatEndAtTheirLastLetter) {
    Topic topic = Paragraphs(
        {Block{BlockKind::Paragraph,
               {Span{"see ", false, 0}, Span{"the topic", true, 9000}, Span{" now", false, 0}}}});
    TopicLayout layout = LayoutTopic(topic, 400, kFixed);
    ASSERT_EQ(layout.lines.size(), 2u);
    const LayoutLine& line = layout.lines[1];
    ASSERT_EQ(line.runs.size(), 3u);
    EXPECT_EQ(line.runs[1].text, "the topic");
    EXPECT_EQ(line.runs[1].style, TextStyle::Link);
    // "see " takes four characters of 6 pixels, so the link starts 24 pixels after the margin and
    // covers characters 4 to 12.
    EXPECT_EQ(line.runs[1].x, kHelpMargin + 4 * 6);
    EXPECT_EQ(line.runs[1].width, 9 * 6);
    // The blank after the link, character 13, belongs to neither run: the last run starts at the
    // "n" of "now", character 14.
    EXPECT_EQ(line.runs[2].x, kHelpMargin + 14 * 6);

    int y = line.y + 1;
    // The probes sit on both sides of each end of the link: its first pixel and the one before,
    // its last pixel and the one after. The final probe lies past the whole 17-character text.
    const struct {
        int x;
        bool link;
    } probes[] = {{kHelpMargin + 4 * 6, true},
                  {kHelpMargin + 13 * 6 - 1, true},
                  {kHelpMargin + 13 * 6, false},
                  {kHelpMargin + 4 * 6 - 1, false},
                  {kHelpMargin + 20 * 6, false}};
    for (const auto& p : probes) {
        const LayoutRun* run = LinkAt(layout, p.x, y);
        EXPECT_EQ(run != nullptr, p.link) << p.x;
        if (run) {
            EXPECT_EQ(run->target, 9000u);
        }
    }
    // A line's bottom edge is exclusive, so the row at y + height no longer hits the link.
    EXPECT_EQ(LinkAt(layout, kHelpMargin + 5 * 6, line.y + line.height), nullptr);
}

TEST(HelpLayout, ListItemsAreIndentedBehindABullet) {
    Topic topic = Paragraphs({Plain(BlockKind::Heading, "Head"),
                              Plain(BlockKind::Bullet, "first item that wraps"),
                              Plain(BlockKind::Bullet, "second")});
    // The bullet's indent comes off the room for text, which leaves 60 pixels, ten characters, for
    // an item's line; "first item" and "that wraps" fill that exactly.
    TopicLayout layout = LayoutTopic(topic, 8 + 16 + 60 + 8, kFixed);
    EXPECT_EQ(Lines(layout),
              (std::vector<std::string>{"Title", "Head", "first item", "that wraps", "second"}));
    EXPECT_EQ(layout.lines[1].runs[0].style, TextStyle::Heading);
    EXPECT_EQ(layout.lines[1].runs[0].x, kHelpMargin);
    // Indexed by layout line, with unused entries for the title and the heading. Only the first
    // line of an item carries the bullet; its wrapped line is indented just the same.
    const bool bullets[] = {false, false, true, false, true};
    for (size_t i = 2; i < layout.lines.size(); ++i) {
        EXPECT_EQ(layout.lines[i].bullet, bullets[i]) << i;
        EXPECT_EQ(layout.lines[i].runs[0].x, kHelpMargin + kBulletIndent) << i;
    }
    // Items of one list follow each other without a gap.
    EXPECT_EQ(layout.lines[4].y, layout.lines[3].y + layout.lines[3].height);
    EXPECT_EQ(layout.height, layout.lines.back().y + 12 + kHelpMargin);
}

TEST(HelpLayout, ANarrowerWindowGivesATallerTopic) {
    Topic topic = Paragraphs({Plain(BlockKind::Paragraph, "a b c d e f g h i j k l m n o p")});
    int previous = 0;
    // The last widths leave next to no room, and a width of 1 is less than the margins alone. The
    // layout must still end and place each letter somewhere.
    for (int width : {400, 120, 60, 30, 1}) {
        TopicLayout layout = LayoutTopic(topic, width, kFixed);
        EXPECT_GE(layout.height, previous) << width;
        previous = layout.height;
        // Blanks are left out because those at line breaks disappear, so the collected text is the
        // same for each width.
        std::string all;
        for (const LayoutLine& line : layout.lines)
            for (char c : LineText(line))
                if (c != ' ')
                    all += c;
        EXPECT_EQ(all, "Titleabcdefghijklmnop") << width; // every letter shows, none twice
    }
}

TEST(HelpLayout, ALinkThatWrapsIsOneStopForTheKeyboard) {
    Topic topic =
        Paragraphs({Block{BlockKind::Paragraph,
                          {Span{"go ", false, 0}, Span{"there and back", true, 2},
                           Span{" or ", false, 0}, Span{"here", true, 3}, Span{"more", true, 4}}}});
    // Room for ten characters a line: "go there", "and back", "or here|more".
    TopicLayout layout = LayoutTopic(topic, 8 + 60 + 8, kFixed);
    // A stop is a list of line and run positions. "go there and" would need twelve characters, so
    // the link breaks after "there" and its stop holds two positions.
    std::vector<LinkStop> stops = LinkStops(layout);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].size(), 2u) << "\"there and back\" wraps: its two runs are one stop";
    EXPECT_EQ(layout.lines[stops[0][0].line].runs[stops[0][0].run].text, "there");
    EXPECT_EQ(layout.lines[stops[0][1].line].runs[stops[0][1].run].text, "and back");
    EXPECT_EQ(stops[1].size(), 1u);
    EXPECT_EQ(stops[2].size(), 1u) << "two links side by side stay two stops";
    EXPECT_EQ(layout.lines[stops[2][0].line].runs[stops[2][0].run].target, 4u);
}
