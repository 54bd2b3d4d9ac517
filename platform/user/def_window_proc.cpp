// DefWindowProc: the platform's default handling of a window's messages.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/user_state.h"

#include <win16/gdi.h>

#include <algorithm>
#include <cstring>

using namespace platform;
using namespace platform::user;

namespace platform::user {

// Tests from the outside in, in screen coordinates. Right and bottom edges count as outside, so
// neighbouring windows never both claim a pixel. Whatever is neither client area nor caption falls
// through to HTBORDER.
LRESULT HitTestAt(const Window& w, int x, int y) {
    platform::DamageRect r = WindowScreenRect(w);
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom)
        return HTNOWHERE;
    platform::DamageRect c = ClientScreenRect(w);
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom)
        return HTCLIENT;
    int frame, caption;
    FrameThickness(w.style, w.exStyle, &frame, &caption);
    // With r.top 100, frame 1 and caption 20, rows 101 to 120 are the caption and row 100 is
    // border. The menu box lies in that band, so it must be tested before HTCAPTION is returned.
    if (caption && y >= r.top + frame && y < r.top + frame + caption) {
        DamageRect box = SystemMenuBox(w);
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
            return HTSYSMENU;
        return HTCAPTION;
    }
    return HTBORDER;
}

} // namespace platform::user

namespace {

// The class brush, or a system colour given as COLOR_* + 1, fills the client area.
LRESULT EraseBackground(Window& w, HDC dc) {
    HBRUSH brush = w.cls->wc.hbrBackground;
    if (brush == 0)
        return 0;
    RECT rc;
    GetClientRect(w.handle, &rc);
    // Small values are colour indices plus one, not handles: COLOR_WINDOW + 1 is 6 and gives index
    // 5. Zero has already returned above, so the index cannot go negative.
    if (brush <= COLOR_BTNHIGHLIGHT + 1)
        return FillDCArea(dc, rc, SysColorPixel(brush - 1)) ? 1 : 0;
    FillRect(dc, &rc, brush);
    return 1;
}

HWND TopLevel(HWND hwnd) {
    return TopLevelOf(hwnd);
}

} // namespace

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages sent below can run code that destroys this window, so w must be fetched again
    // through self before it is used after such a call.
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const CREATESTRUCT* cs = (const CREATESTRUCT*)lParam;
        // A resource ordinal in lpszName is a number, not a pointer, and must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCPAINT: DrawFrame(*w); return 0;
    case WM_NCACTIVATE: DrawFrame(*w, wParam ? 1 : 0); return TRUE;
    // The casts keep the sign: a window partly off the left of the screen gets x = -1 from 0xFFFF,
    // not 65535.
    case WM_NCHITTEST: return HitTestAt(*w, (int16_t)LOWORD(lParam), (int16_t)HIWORD(lParam));
    case WM_ACTIVATE:
        // The high word is non-zero for a minimized window, which is activated without taking the
        // focus.
        if (wParam != WA_INACTIVE && !HIWORD(lParam))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: {
        // A child lets its parent choose first; in the client area the class cursor shows.
        if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (!(w = self.Get()))
            return FALSE; // the parent destroyed it
        int16_t hit = (int16_t)LOWORD(lParam);
        if (hit == HTCLIENT) {
            // Without a class cursor the current shape stays, so one the program set itself is not
            // overwritten.
            if (w->cls->wc.hCursor) {
                SetCursor(w->cls->wc.hCursor);
                return TRUE;
            }
            return FALSE;
        }
        if (hit == HTERROR) {
            UINT mouse = HIWORD(lParam);
            if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
                MessageBeep(0);
            return FALSE;
        }
        SetCursor(LoadCursor(0, IDC_ARROW));
        return FALSE;
    }
    case WM_ERASEBKGND: return EraseBackground(*w, (HDC)wParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT
        // would keep coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    // SC_MOVE carries the hit code in its low four bits (0xF010 | 2 = 0xF012), so a handler must
    // mask with 0xFFF0 before comparing.
    case WM_NCLBUTTONDOWN:
        // The caption moves the window, the system-menu box opens its menu: both as the
        // system commands they are, which the window may refuse.
        if (!w->parent && wParam == HTCAPTION)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        else if (!w->parent && wParam == HTSYSMENU)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return 0;
    case WM_SYSCOMMAND: DefaultSysCommand(hwnd, wParam, lParam); return 0;
    case WM_SYSKEYDOWN: SystemKey(TopLevel(hwnd), wParam, lParam); return 0;
    case WM_SYSCHAR:
        // Alt+Space: the system menu.
        if (wParam == ' ')
            SendMessage(TopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
    case WM_SETTEXT:
        w->text = lParam ? (const char*)lParam : "";
        if (w->style & WS_VISIBLE)
            DrawFrame(*w);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        // One byte of the room is kept for the terminator: ten characters into a buffer of 5 copy
        // 4, and 4 is returned.
        size_t n = std::min(w->text.size(), (size_t)wParam - 1);
        std::memcpy((char*)lParam, w->text.data(), n);
        ((char*)lParam)[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH: return (LRESULT)w->text.size();
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_CANCELMODE:
        // Only the holder lets go, so cancelling one window does not take the capture from
        // another.
        if (S().capture == hwnd)
            ReleaseCapture();
        return 0;
    case WM_CTLCOLOR:
        SetBkColor((HDC)wParam, GetSysColor(COLOR_WINDOW));
        SetTextColor((HDC)wParam, GetSysColor(COLOR_WINDOWTEXT));
        return (LRESULT)SysColorBrush(COLOR_WINDOW);
    default: return 0;
    }
}
