// The cursor: a display count, a shape, and a position clipped to the screen. The host's
// pointer is hidden while the count is below 0 or the shape is none.
#include "platform/user/user_state.h"

#include <algorithm>

namespace platform::user {

void UpdatePointer() {
    State& s = S();
    bool shown = s.cursorCount >= 0 && s.cursor != 0;
    if (shown != s.pointerShown && s.display)
        s.display->SetPointerVisible(shown);
    s.pointerShown = shown;
}

} // namespace platform::user

using namespace platform;
using namespace platform::user;

// The system's cursors only (IDC_ARROW and the others); a program's own cursor resources are
// not supported and give 0.
HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (instance != 0 || !IS_INTRESOURCE(name))
        return 0;
    WORD id = (WORD)(uintptr_t)name;
    if (id < 32512 || id > 32516)
        return 0;
    return (HCURSOR)(kFirstSystemCursor + (id - 32512));
}

int16_t WINAPI ShowCursor(BOOL show) {
    State& s = S();
    s.cursorCount = (int16_t)(s.cursorCount + (show ? 1 : -1));
    UpdatePointer();
    return s.cursorCount;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    State& s = S();
    HCURSOR previous = s.cursor;
    s.cursor = cursor;
    UpdatePointer();
    return previous;
}

void WINAPI GetCursorPos(POINT FAR* pt) {
    if (!pt)
        return;
    pt->x = (int16_t)S().cursorX;
    pt->y = (int16_t)S().cursorY;
}

// Moving the cursor is a mouse movement like any other: WM_MOUSEMOVE follows.
void WINAPI SetCursorPos(int16_t x, int16_t y) {
    State& s = S();
    int cx = std::clamp<int>(x, 0, std::max(ScreenWidth() - 1, 0));
    int cy = std::clamp<int>(y, 0, std::max(ScreenHeight() - 1, 0));
    if (s.display)
        s.display->WarpPointer(cx, cy);
    platform::InputEvent e;
    e.kind = platform::InputKind::MouseMove;
    e.x = cx;
    e.y = cy;
    e.time = DisplayNow();
    e.shift = (s.keys[VK_SHIFT] & 0x80) != 0;
    e.control = (s.keys[VK_CONTROL] & 0x80) != 0;
    QueueInput(e);
}

void WINAPI MessageBeep(UINT) {}
