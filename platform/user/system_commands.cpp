// System commands: what DefWindowProc does with WM_SYSCOMMAND, and the Alt keys that raise
// them. A window that handles WM_SYSCOMMAND itself (a dialog procedure returning non-zero)
// keeps the command from being carried out.
//
//   Alt+F4                 SC_CLOSE       WM_CLOSE
//   Alt+Esc, Alt+Shift+Esc SC_NEXTWINDOW, SC_PREVWINDOW
//                                         the next top-level window of the program below
//                                         the active one (round the end) is activated, or
//                                         the bottom one
//   Alt+Tab (input.cpp)    SC_NEXTWINDOW  the platform's task switch, to the active window
//   Ctrl+Esc (input.cpp)   SC_TASKLIST    there is no task list on this platform: nothing
//   the host's hot key     SC_HOTKEY      lParam names a window: it is activated; else nothing
//   Alt+Space, a click on the system-menu box
//                          SC_KEYMENU, SC_MOUSEMENU
//                                         the system menu opens (menus/menu_tracking.cpp)
//   a drag of the caption  SC_MOVE | HTCAPTION, and Move on the system menu: SC_MOVE
//                                         the window moves with the pointer, or by the arrow
//                                         keys; Escape puts it back
#include "platform/user/menus/system_menu.h"
#include "platform/user/user_state.h"

namespace platform::user {
namespace {

constexpr int kKeyboardStep = 8;

// True when it took the message: the move is over once the loop sees it finish.
bool MoveStep(HWND hwnd, const MSG& msg, bool byMouse, POINT start, int x0, int y0, bool* done) {
    Window* m = Find(hwnd);
    if (!m)
        return true;
    auto moveTo = [&](int x, int y) {
        MoveWindow(hwnd, (int16_t)x, (int16_t)y, (int16_t)m->width, (int16_t)m->height, TRUE);
    };
    if (byMouse && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
        POINT p;
        GetCursorPos(&p);
        moveTo(x0 + p.x - start.x, y0 + p.y - start.y);
        *done = msg.message == WM_LBUTTONUP;
        return true;
    }
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return byMouse && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MBUTTONDBLCLK;
    switch (msg.wParam) {
    case VK_ESCAPE:
        moveTo(x0, y0);
        *done = true;
        return true;
    case VK_RETURN: *done = true; return true;
    case VK_LEFT: moveTo(m->x - kKeyboardStep, m->y); return true;
    case VK_RIGHT: moveTo(m->x + kKeyboardStep, m->y); return true;
    case VK_UP: moveTo(m->x, m->y - kKeyboardStep); return true;
    case VK_DOWN: moveTo(m->x, m->y + kKeyboardStep); return true;
    default: return true;
    }
}

// Moving a window by the user: it follows the pointer until the button is let go (byMouse),
// or the arrow keys until Enter. Messages of the loop pass the message-filter hooks with
// MSGF_MOVE.
void MoveByUser(HWND hwnd, bool byMouse) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w)
        return;
    POINT start;
    GetCursorPos(&start);
    int x0 = w->x, y0 = w->y;
    SetCapture(hwnd);
    MSG msg;
    bool done = false;
    while (!done && self.Get() && GetCapture() == hwnd) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage((int16_t)msg.wParam);
            break;
        }
        if (CallMsgFilter(&msg, MSGF_MOVE))
            continue;
        if (MoveStep(hwnd, msg, byMouse, start, x0, y0, &done))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (self.Get() && GetCapture() == hwnd)
        ReleaseCapture();
}

bool Switchable(const Window& w, HWND active) {
    return w.handle != active && !w.parent && (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED) &&
           !w.destroying;
}

// The window after the active one in the stacking order (round the end), or the bottom one.
void SwitchWindow(HWND hwnd, bool next) {
    State& s = S();
    HWND active = s.active ? s.active : hwnd;
    std::vector<HWND> tops = s.topLevels;
    HWND target = 0;
    if (next) {
        size_t at = 0;
        while (at < tops.size() && tops[at] != active)
            ++at;
        for (size_t k = 1; k <= tops.size() && !target; ++k)
            if (Window* w = Find(tops[(at + k) % tops.size()]); w && Switchable(*w, active))
                target = w->handle;
    } else {
        for (size_t i = tops.size(); i-- > 0 && !target;)
            if (Window* w = Find(tops[i]); w && Switchable(*w, active))
                target = w->handle;
    }
    if (target)
        SetActiveWindow(target);
}

} // namespace

void DefaultSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w || w->parent)
        return;
    switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MOVE: MoveByUser(hwnd, (command & 0x000F) == HTCAPTION); break;
    case SC_NEXTWINDOW: SwitchWindow(hwnd, true); break;
    case SC_PREVWINDOW: SwitchWindow(hwnd, false); break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
        if (w->style & WS_SYSMENU)
            platform::menus::TrackSystemMenu(hwnd);
        break;
    case SC_HOTKEY:
        if (lParam && Find((HWND)LOWORD(lParam)))
            SetActiveWindow((HWND)LOWORD(lParam));
        break;
    case SC_TASKLIST: break; // no task list on this platform
    default: break;
    }
}

void SystemKey(HWND topLevel, WPARAM vk, LPARAM lParam) {
    if (!(lParam & (1L << 29)))
        return; // F10 alone, or keys while nothing has the focus
    if (vk == VK_F4)
        SendMessage(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
    else if (vk == VK_ESCAPE)
        SendMessage(topLevel, WM_SYSCOMMAND,
                    GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
}

} // namespace platform::user
