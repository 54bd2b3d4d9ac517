// Where the spin control keeps its state, and where its parts lie.
#include "platform/tovrik2/spin_state.h"

namespace platform {

namespace {

// Byte offsets of 16-bit words in the window's extra bytes. The last ends at 12 + 2 = 14, which is
// kSpinExtraBytes, so a further field needs that raised too.
const int16_t ValueOffset = 0;
const int16_t MinimumOffset = 2;
const int16_t MaximumOffset = 4;
const int16_t TypedOffset = 6;
const int16_t PressedOffset = 8;
const int16_t PressedShownOffset = 10;
const int16_t FontOffset = 12;

} // namespace

SpinState ReadSpinState(HWND spin) {
    SpinState s;
    s.value = (int16_t)GetWindowWord(spin, ValueOffset);
    s.minimum = (int16_t)GetWindowWord(spin, MinimumOffset);
    s.maximum = (int16_t)GetWindowWord(spin, MaximumOffset);
    // The word comes back unsigned; the cast turns a stored 0xFFFF back into -1.
    s.typed = (int16_t)GetWindowWord(spin, TypedOffset);
    s.pressed = (SpinArrow)GetWindowWord(spin, PressedOffset);
    s.pressedShown = GetWindowWord(spin, PressedShownOffset) != 0;
    s.font = (HFONT)GetWindowWord(spin, FontOffset);
    return s;
}

// Overwrites every field without clamping or repainting, which Update does; writing a stale copy
// would undo changes made since it was read.
void WriteSpinState(HWND spin, const SpinState& s) {
    SetWindowWord(spin, ValueOffset, (WORD)s.value);
    SetWindowWord(spin, MinimumOffset, (WORD)s.minimum);
    SetWindowWord(spin, MaximumOffset, (WORD)s.maximum);
    SetWindowWord(spin, TypedOffset, (WORD)s.typed);
    SetWindowWord(spin, PressedOffset, (WORD)s.pressed);
    SetWindowWord(spin, PressedShownOffset, s.pressedShown ? 1 : 0);
    SetWindowWord(spin, FontOffset, (WORD)s.font);
}

RECT SpinFieldRect(HWND spin) {
    RECT r;
    GetClientRect(spin, &r);
    // In a client area 60 wide the field ends at 50 and the arrows start at 49, so both outlines
    // share column 49.
    r.right =
        (int16_t)(r.right - kSpinArrowWidth + 1); // the field's right edge is the arrows' left
    return r;
}

RECT SpinArrowRect(HWND spin, SpinArrow arrow) {
    RECT r;
    GetClientRect(spin, &r);
    r.left = (int16_t)(r.right - kSpinArrowWidth);
    // At height 20, Up covers rows 0 to 10 and Down 10 to 19; ArrowAt tests Up first, so row 10
    // counts as Up.
    int16_t middle = (int16_t)((r.top + r.bottom) / 2);
    if (arrow == SpinArrow::Up)
        r.bottom = (int16_t)(middle + 1); // the two arrows share the line between them
    else
        r.top = middle;
    return r;
}

} // namespace platform
