// What a drop-down list combo box and its drop-down list share.
#pragma once

#include <win16/user.h>

#include <string>
#include <vector>

namespace platform::controls {

struct ComboItem {
    std::string text;
    DWORD data = 0;
};

struct ComboState {
    std::vector<ComboItem> items;
    int selection = -1; // -1: none
    HFONT font = 0;
    bool focus = false;
    int16_t fullHeight = 0; // the height it was created with: the field and the list below it
    // While the list is down:
    HWND list = 0;
    int hot = -1;           // the entry the list highlights
    int top = 0;            // the first entry the list shows
    bool dragging = false;  // the button that dropped the list is still held
    bool pressing = false;  // a button went down inside the list
    bool arrowDown = false; // the arrow button shows pressed
};

// The state of a combo box (null once it is gone).
ComboState* ComboStateOf(HWND combo);

// Where the field of a combo box draws the selected entry's text: beside the arrow, inside the
// highlight band.
RECT ComboTextArea(HWND combo);

// The height of one entry of the list in the combo box's font.
int16_t ComboItemHeight(HWND combo, const ComboState& state);

} // namespace platform::controls
