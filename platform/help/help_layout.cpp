/*
 * Breaks a topic into positioned lines and answers questions about the result. LayoutTopic splits
 * each block into words and feeds them to a LineBuilder, which measures them, wraps at the right
 * edge and appends finished lines to the layout. Blanks are held back until the next word shows
 * whether they belong inside a run, between runs or nowhere. LinkAt and LinkStops read the
 * finished layout only: one finds the link under a point, the other groups the runs of a wrapped
 * link into one stop.
 */
#include "platform/help/help_layout.h"

#include <algorithm>

namespace platform::help {
namespace {

// A word with the blanks after it, in one style.
struct Word {
    std::string text;
    TextStyle style;
    uint32_t target;
};

// "go  to it" becomes "go  ", "to " and "it". A span that starts with blanks yields a first word
// of blanks alone, and a word that runs across two spans becomes two words.
std::vector<Word> WordsOf(const Block& block, TextStyle plain) {
    std::vector<Word> words;
    for (const Span& span : block.spans) {
        TextStyle style = span.isLink ? TextStyle::Link : plain;
        size_t start = 0;
        while (start < span.text.size()) {
            size_t end = span.text.find(' ', start);
            end = end == std::string::npos ? span.text.size() : end;
            while (end < span.text.size() && span.text[end] == ' ')
                ++end;
            words.push_back({span.text.substr(start, end - start), style, span.target});
            start = end;
        }
    }
    return words;
}

std::string_view WithoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Fills lines from left to right. A line's runs hold ink only: the blanks between words go into
// a run when the next word continues it, and are skipped over otherwise, so that a link's
// underline never runs past its last letter.
class LineBuilder {
  public:
    // The layout and the measure are held by reference and must outlive the builder.
    LineBuilder(TopicLayout& layout, const TextMeasure& measure, int right)
        : layout_(layout), measure_(measure), right_(right) {}

    // Call it only after EndLine has finished the previous block, since it moves x_ without
    // touching the runs of an open line.
    void StartBlock(int left, bool bullet) {
        left_ = left;
        x_ = left;
        bulletPending_ = bullet;
    }

    void Add(const Word& word) {
        std::string_view ink = WithoutTrailingBlanks(word.text);
        std::string_view blanks = std::string_view(word.text).substr(ink.size());
        if (!ink.empty()) {
            int inkWidth = Width(word.style, ink);
            // The held blanks count towards the width, but only if the line has runs: with x_ at
            // 90, blanks of 4 and a word of 10, a right edge of 100 forces a break.
            if (!line_.runs.empty() && x_ + BlankWidth() + inkWidth > right_)
                EndLine();
            // Measured from the left edge, not from x_: only a word that would not fit on an empty
            // line is cut up.
            if (left_ + inkWidth > right_)
                AddLongWord(word.style, ink, word.target);
            else
                Place(ink, word.style, word.target);
        }
        // Blanks are dropped while the line is empty, so no line starts with them; they take the
        // style of the word that brought the first of them.
        if (!line_.runs.empty() && !blanks.empty()) {
            if (blanks_.empty())
                blankStyle_ = word.style;
            blanks_ += blanks;
        }
    }

    void EndLine() {
        // Nothing is emitted for an empty line unless a bullet waits: a list item of blanks alone
        // still gets its bullet.
        if (line_.runs.empty() && !bulletPending_)
            return;
        line_.y = y_;
        // At least a body line high, which gives a line without runs a height too.
        line_.height = std::max(line_.height, measure_.lineHeight(TextStyle::Body));
        line_.bullet = bulletPending_;
        bulletPending_ = false;
        y_ += line_.height;
        layout_.lines.push_back(std::move(line_));
        // The line was moved from, so it is replaced by a fresh one before reuse.
        line_ = LayoutLine();
        x_ = left_;
        // Blanks at a break vanish, so they neither end one line nor indent the next.
        blanks_.clear();
    }

    void Space(int pixels) { y_ += pixels; }
    int Y() const { return y_; }

  private:
    int Width(TextStyle style, std::string_view text) const { return measure_.width(style, text); }
    int BlankWidth() const { return blanks_.empty() ? 0 : Width(blankStyle_, blanks_); }

    void Place(std::string_view ink, TextStyle style, uint32_t target) {
        // Only the same style and the same target continue a run, so neighbouring links to
        // different topics stay apart.
        if (!line_.runs.empty() && line_.runs.back().style == style &&
            line_.runs.back().target == target) {
            LayoutRun& run = line_.runs.back();
            run.text += blanks_;
            run.text += ink;
            // The joined text is measured as a whole, because the widths of its parts need not add
            // up to it.
            run.width = Width(style, run.text);
        } else {
            // The gap belongs to neither run, so a click on the blanks between a link and plain
            // text misses the link.
            int x = x_ + BlankWidth();
            line_.runs.push_back(LayoutRun{x, Width(style, ink), std::string(ink), style, target});
        }
        blanks_.clear();
        line_.height = std::max(line_.height, measure_.lineHeight(style));
        x_ = line_.runs.back().x + line_.runs.back().width;
    }

    // A word too wide for any line: as many characters on each line as fit, at least one.
    void AddLongWord(TextStyle style, std::string_view ink, uint32_t target) {
        while (!ink.empty()) {
            int room = right_ - x_ - (line_.runs.empty() ? 0 : BlankWidth());
            size_t n = 0;
            while (n < ink.size() && Width(style, ink.substr(0, n + 1)) <= room)
                ++n;
            // Nothing fits behind what the line already holds, so the same characters are tried
            // again on a new line.
            if (n == 0 && !line_.runs.empty()) {
                EndLine();
                continue;
            }
            // On an empty line one character is placed even if it is too wide; without that the
            // loop would never end.
            n = std::max<size_t>(n, 1);
            Place(ink.substr(0, n), style, target);
            ink.remove_prefix(n);
            if (!ink.empty())
                EndLine();
        }
    }

    TopicLayout& layout_;
    const TextMeasure& measure_;
    int left_ = kHelpMargin;
    int right_;
    int x_ = kHelpMargin;
    int y_ = kHelpMargin;
    LayoutLine line_;
    bool bulletPending_ = false;
    std::string blanks_; // after the last run, not yet placed
    TextStyle blankStyle_ = TextStyle::Body;
};

TextStyle PlainStyleOf(BlockKind kind) {
    return kind == BlockKind::Heading ? TextStyle::Heading : TextStyle::Body;
}

} // namespace

TopicLayout LayoutTopic(const Topic& topic, int width, const TextMeasure& measure) {
    TopicLayout layout;
    layout.bulletX = kHelpMargin + kBulletIndent / 4;
    // However narrow the window, a bullet's text keeps a column at least one pixel wide.
    int right = std::max(width - kHelpMargin, kHelpMargin + kBulletIndent + 1);
    int paragraphGap = measure.lineHeight(TextStyle::Body) / 2;
    LineBuilder lines(layout, measure, right);

    // The title goes through the same wrapping as a paragraph, as a block of one plain span.
    Block title{BlockKind::Paragraph, {Span{topic.title, false, 0}}};
    lines.StartBlock(kHelpMargin, false);
    for (const Word& word : WordsOf(title, TextStyle::Title))
        lines.Add(word);
    lines.EndLine();
    lines.Space(paragraphGap);

    // Any value but Bullet would do: it only keeps a list at the start of a topic from counting as
    // one that goes on.
    BlockKind previous = BlockKind::Heading;
    for (const Block& block : topic.blocks) {
        // Items of one list sit close together; other blocks are set apart.
        bool listGoesOn = block.kind == BlockKind::Bullet && previous == BlockKind::Bullet;
        // With a body line of 16 the gap is 8: a paragraph gets 8 pixels above it, a heading 16,
        // the second item of a list none.
        if (!listGoesOn)
            lines.Space(paragraphGap);
        if (block.kind == BlockKind::Heading)
            lines.Space(paragraphGap);
        bool bullet = block.kind == BlockKind::Bullet;
        lines.StartBlock(bullet ? kHelpMargin + kBulletIndent : kHelpMargin, bullet);
        for (const Word& word : WordsOf(block, PlainStyleOf(block.kind)))
            lines.Add(word);
        lines.EndLine();
        previous = block.kind;
    }
    // Y() already includes the top margin, so only the bottom one is added.
    layout.height = lines.Y() + kHelpMargin;
    return layout;
}

// Right and bottom edges are exclusive, so touching runs or lines never both match. The result
// points into the layout and is valid only while its lines stay unchanged.
const LayoutRun* LinkAt(const TopicLayout& layout, int x, int y) {
    for (const LayoutLine& line : layout.lines) {
        if (y < line.y || y >= line.y + line.height)
            continue;
        for (const LayoutRun& run : line.runs) {
            if (run.style == TextStyle::Link && x >= run.x && x < run.x + run.width)
                return &run;
        }
    }
    return nullptr;
}

std::vector<LinkStop> LinkStops(const TopicLayout& layout) {
    std::vector<LinkStop> stops;
    bool continuing = false; // the last run seen was a link
    uint32_t target = 0;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const std::vector<LayoutRun>& runs = layout.lines[l].runs;
        for (size_t r = 0; r < runs.size(); ++r) {
            bool link = runs[r].style == TextStyle::Link;
            if (link && continuing && runs[r].target == target && r == 0)
                stops.back().push_back({l, r});
            else if (link)
                stops.push_back({{l, r}});
            // Only a link that is the last run of its line can go on in the next one.
            continuing = link && r + 1 == runs.size();
            target = runs[r].target;
        }
        // A line without runs, such as a lone bullet, separates the links before and after it.
        if (runs.empty())
            continuing = false;
    }
    return stops;
}

} // namespace platform::help
