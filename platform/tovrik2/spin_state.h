// The spin control's state, kept in its window's extra bytes, shared by its procedure and its
// painting.
#pragma once

#include <win16.h>

namespace platform {

// Which arrow the mouse holds down.
enum class SpinArrow : int16_t { None = 0, Up = 1, Down = 2 };

struct SpinState {
    int16_t value = 0; // always within [minimum, maximum]
    int16_t minimum = 0;
    int16_t maximum = 0;
    int16_t typed = -1; // the number being typed, shown in place of the value; -1: none
    SpinArrow pressed = SpinArrow::None; // the arrow the mouse went down on
    bool pressedShown = false;           // the pointer is still over it, so it shows pushed in
    HFONT font = 0;                      // WM_SETFONT's; 0 for the system font
};

constexpr int16_t kSpinExtraBytes = 14;

SpinState ReadSpinState(HWND spin);
void WriteSpinState(HWND spin, const SpinState& state);

// The arrows' column at the right end, and each arrow's half of it.
constexpr int kSpinArrowWidth = 11;
RECT SpinFieldRect(HWND spin);
RECT SpinArrowRect(HWND spin, SpinArrow arrow);

void PaintSpin(HWND spin);

} // namespace platform
