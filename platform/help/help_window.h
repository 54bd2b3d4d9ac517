// The help window: an ordinary top-level window of the platform that shows one topic of a help
// file at a time, with Back and Close buttons above the text and a scroll bar beside it. One
// process has at most one; WinHelp opens it and changes its topic.
#pragma once

#include "platform/help/help_document.h"

#include <win16/types.h>

#include <string>

namespace platform::help {

// Shows topic `context` of `document` (read from `path`) in the help window, opening it when
// there is none. A topic shown before in the same file can be gone back to. False when the
// window cannot be made or the file has no such topic.
bool ShowHelpTopic(const std::string& path, const Document& document, uint32_t context);

// Destroys the help window when there is one.
void CloseHelpWindow();

// The help window, 0 when none is open.
HWND HelpWindow();

// What the window shows, for tests: the topic's context, how far it is scrolled (in pixels)
// and how far it can be, and how many topics Back can go back through.
uint32_t HelpWindowTopic();
int HelpWindowScroll();
int HelpWindowScrollMaximum();
size_t HelpWindowHistoryDepth();

} // namespace platform::help
