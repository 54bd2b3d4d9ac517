// Laying out a help topic for a window of a given width: its title, headings, paragraphs and
// list items broken into lines at blanks, each line a row of runs in one style.
#pragma once

#include "platform/help/help_document.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::help {

enum class TextStyle : uint8_t { Body, Link, Heading, Title };

// The width in pixels of `text` in `style`, and the height of a line of each style.
struct TextMeasure {
    std::function<int(TextStyle, std::string_view)> width;
    std::function<int(TextStyle)> lineHeight;
};

struct LayoutRun {
    int x = 0;
    int width = 0;
    std::string text;
    TextStyle style = TextStyle::Body;
    uint32_t target = 0; // links: the context they show
};

struct LayoutLine {
    int y = 0;
    int height = 0;
    bool bullet = false; // the first line of a list item: a bullet goes in front
    std::vector<LayoutRun> runs;
};

struct TopicLayout {
    std::vector<LayoutLine> lines;
    int height = 0; // of the whole topic, margins included
    int bulletX = 0;
};

// The margin around the text and the indent of list items, in pixels.
constexpr int kHelpMargin = 8;
constexpr int kBulletIndent = 16;

// Lines break at blanks; a word wider than the whole line is broken between characters. The
// topic never gets narrower than one character a line, so a tiny window still shows it all.
TopicLayout LayoutTopic(const Topic& topic, int width, const TextMeasure& measure);

// The link run at (x, y) of the layout, null when there is none.
const LayoutRun* LinkAt(const TopicLayout& layout, int x, int y);

// The links of a topic in reading order, for the keyboard: each the runs of one link, which
// are several when it wraps onto the next line.
struct RunPlace {
    size_t line;
    size_t run;
};
using LinkStop = std::vector<RunPlace>;
std::vector<LinkStop> LinkStops(const TopicLayout& layout);

} // namespace platform::help
