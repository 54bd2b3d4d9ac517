// The help window's Search and History dialogs: a modal dialog with a list of texts to pick one
// from, Go To and Cancel. The list takes Up, Down, Page Up, Page Down, Home and End, a click
// chooses a line, a double click or Enter goes to it, and a scroll bar shows where the view is.
#pragma once

#include <win16.h>

#include <string>
#include <vector>

namespace platform::help {

// Runs the dialog titled `title` over `owner`, `label` above the list of `entries`, the first
// one chosen. The index of the entry gone to, or -1 when the user cancelled (or the dialog
// could not be made, or there is nothing to pick).
int PickFromList(HWND owner, const char* title, const char* label,
                 const std::vector<std::string>& entries);

} // namespace platform::help
