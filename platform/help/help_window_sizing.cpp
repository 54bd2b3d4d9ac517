/*
 * Turns a drag on the window's frame into a new window rectangle. SizingEdgeAt classifies a screen
 * point, and its code tells SizeByFrame which edges may move while it runs a message loop of its
 * own. That loop lasts only as long as the window exists and holds the mouse capture. Each pointer
 * message gives a rectangle worked out from the starting one, which is applied at once.
 */
#include "platform/help/help_window_sizing.h"

#include <algorithm>

namespace platform::help {
namespace {

struct Edges {
    bool left, top, right, bottom;
};

Edges EdgesOf(LRESULT hit) {
    switch (hit) {
    case HTLEFT: return {true, false, false, false};
    case HTRIGHT: return {false, false, true, false};
    case HTTOP: return {false, true, false, false};
    case HTBOTTOM: return {false, false, false, true};
    case HTTOPLEFT: return {true, true, false, false};
    case HTTOPRIGHT: return {false, true, true, false};
    case HTBOTTOMLEFT: return {true, false, false, true};
    case HTBOTTOMRIGHT: return {false, false, true, true};
    // No edges at all, which makes SizeByFrame return without starting a drag.
    default: return {false, false, false, false};
    }
}

// The rectangle `start` with the chosen edges moved by (dx, dy), no smaller than the minimum.
RECT Resized(const RECT& start, Edges edges, int dx, int dy) {
    const int minWidth = GetSystemMetrics(SM_CXMIN), minHeight = GetSystemMetrics(SM_CYMIN);
    int left = start.left, top = start.top, right = start.right, bottom = start.bottom;
    // The limit is set against the opposite edge, which stays put. With left 100, right 400, a
    // minimum width of 120 and dx 250, left becomes min(350, 280) = 280.
    if (edges.left)
        left = std::min(left + dx, right - minWidth);
    if (edges.right)
        right = std::max(right + dx, left + minWidth);
    if (edges.top)
        top = std::min(top + dy, bottom - minHeight);
    if (edges.bottom)
        bottom = std::max(bottom + dy, top + minHeight);
    RECT r;
    SetRect(&r, (int16_t)left, (int16_t)top, (int16_t)right, (int16_t)bottom);
    return r;
}

void Place(HWND hwnd, const RECT& r) {
    MoveWindow(hwnd, r.left, r.top, (int16_t)(r.right - r.left), (int16_t)(r.bottom - r.top), TRUE);
}

} // namespace

LRESULT SizingEdgeAt(HWND hwnd, int x, int y) {
    RECT window;
    GetWindowRect(hwnd, &window);
    int frame = GetSystemMetrics(SM_CXFRAME), corner = GetSystemMetrics(SM_CYCAPTION);
    if (x < window.left || x >= window.right || y < window.top || y >= window.bottom)
        return 0;
    bool inside = x >= window.left + frame && x < window.right - frame && y >= window.top + frame &&
                  y < window.bottom - frame;
    if (inside)
        return 0;
    // Only frame points get this far, so the longer corner reach counts along the frame alone. For
    // a window at (100, 100) with frame 4 and corner 20, point (102, 115) is HTTOPLEFT and (102,
    // 200) is HTLEFT.
    bool left = x < window.left + corner, right = x >= window.right - corner;
    bool top = y < window.top + corner, bottom = y >= window.bottom - corner;
    if (top && left)
        return HTTOPLEFT;
    if (top && right)
        return HTTOPRIGHT;
    if (bottom && left)
        return HTBOTTOMLEFT;
    if (bottom && right)
        return HTBOTTOMRIGHT;
    if (x < window.left + frame)
        return HTLEFT;
    if (x >= window.right - frame)
        return HTRIGHT;
    return y < window.top + frame ? HTTOP : HTBOTTOM;
}

void SizeByFrame(HWND hwnd, LRESULT hit, POINT from) {
    Edges edges = EdgesOf(hit);
    if (!edges.left && !edges.top && !edges.right && !edges.bottom)
        return;
    RECT start;
    GetWindowRect(hwnd, &start);
    // Capture keeps pointer messages coming when the pointer is outside the window; losing it ends
    // the drag.
    SetCapture(hwnd);
    MSG msg;
    while (IsWindow(hwnd) && GetCapture() == hwnd) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // WM_QUIT was taken from the queue here, so it is posted again for the outer message
            // loop.
            PostQuitMessage((int16_t)msg.wParam);
            break;
        }
        if (CallMsgFilter(&msg, MSGF_SIZE))
            continue;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            // Where the pointer was when the message came, however far it has gone since.
            POINT p = msg.pt;
            // Measured from the starting rectangle, so a pointer that went past the minimum size
            // and came back still matches its edge.
            Place(hwnd, Resized(start, edges, p.x - from.x, p.y - from.y));
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            Place(hwnd, start);
            break;
        }
        // Other messages are dispatched so that windows go on painting; one of them may destroy
        // this window, hence the IsWindow tests.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (IsWindow(hwnd) && GetCapture() == hwnd)
        ReleaseCapture();
}

} // namespace platform::help
