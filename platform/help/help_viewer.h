// The help window's state, shared by its window procedure and its painting.
#pragma once

#include "platform/help/help_document.h"
#include "platform/help/help_layout.h"
#include "platform/help/help_scroll_bar.h"
#include "platform/session/platform.h"

#include <win16.h>

#include <string>
#include <vector>

namespace platform::help {

enum class ViewerButton { None, Contents, Search, Back, History, Close };

struct Viewer {
    HWND window = 0;
    std::string path;
    Document document;
    uint32_t topic = 0;
    struct Visited {
        uint32_t topic;
        int scroll;
    };
    std::vector<Visited> history; // the topics Back returns to, newest last
    std::vector<uint32_t> seen;   // every topic shown, newest last, for History

    HFONT fonts[4] = {}; // by TextStyle
    int lineHeights[4] = {};
    int ascents[4] = {};
    TopicLayout layout;
    VerticalScrollBar scrollBar;
    RECT text{0, 0, 0, 0}; // where the topic shows, client coordinates
    RECT buttonBar{0, 0, 0, 0};
    RECT contentsButton{0, 0, 0, 0};
    RECT searchButton{0, 0, 0, 0};
    RECT backButton{0, 0, 0, 0};
    RECT historyButton{0, 0, 0, 0};
    RECT closeButton{0, 0, 0, 0};

    ViewerButton pressedButton = ViewerButton::None;
    bool buttonShownPressed = false;
    ScrollPart pressedPart = ScrollPart::None;
    int dragOffset = 0; // thumb drags: where in the thumb the pointer took hold
    int focusLink = -1; // the link Tab has reached (an index of LinkStops), -1 for none
};

// What Search offers: each topic's title and each of its headings, as its keywords, in
// alphabetical order regardless of case, with the topic each leads to.
struct SearchEntry {
    std::string text;
    uint32_t topic;
};
std::vector<SearchEntry> SearchEntries(const Document& document);

// The help window of the current platform (one at most).
Viewer& TheViewer();

// Painting (help_window_paint.cpp)
void CreateViewerFonts(Viewer& viewer);
void DeleteViewerFonts(Viewer& viewer);
// Places the button bar, the text and the scroll bar for the client size and lays the topic
// out again.
void ArrangeViewer(Viewer& viewer);
void PaintViewer(Viewer& viewer, HDC dc);

} // namespace platform::help
