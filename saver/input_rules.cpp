// DefaultSaverProc: the saver window's default handling and the input rules that end the saver.
#include "saver/input_rules.h"

HWND SaverWindow;
BOOL HaveStartCursorPos;
POINT StartCursorPos;
BOOL CloseInProgress;

namespace {

// Moves of this many pixels or fewer (horizontal plus vertical) from the first position seen
// never end the saver.
const SHORT MovementSlack = 3;

SHORT Abs16(SHORT value) {
    return value < 0 ? (SHORT)-value : value;
}

LRESULT PassOn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CloseAttempt(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CloseInProgress)
        return 0;
    CloseInProgress = TRUE;
    if (VerifySaverPassword(SaverWindow)) {
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        return PassOn(hwnd, message, wParam, lParam);
    }
    CloseInProgress = FALSE;
    SetFocus(hwnd);
    // A refused attempt that a movement started records a new start position next time; one
    // that a key, a button or a loss of activation started keeps the old one.
    if (message == WM_MOUSEMOVE)
        HaveStartCursorPos = FALSE;
    return PassOn(hwnd, message, wParam, lParam);
}

// The position always comes from GetCursorPos, never from lParam, so a loss of activation is
// judged the same way as a movement.
LRESULT MovementTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!HaveStartCursorPos) {
        GetCursorPos(&StartCursorPos);
        HaveStartCursorPos = TRUE;
        return PassOn(hwnd, message, wParam, lParam);
    }
    POINT current;
    GetCursorPos(&current);
    SHORT dx = Abs16((SHORT)(current.x - StartCursorPos.x));
    SHORT dy = Abs16((SHORT)(current.y - StartCursorPos.y));
    if ((SHORT)(dx + dy) <= MovementSlack)
        return PassOn(hwnd, message, wParam, lParam);
    return CloseAttempt(hwnd, message, wParam, lParam);
}

// One pixel right and up, or left and up where the first move was refused on both axes (the
// bottom-right corner); the platform clips both moves to the screen.
void NudgeCursor(void) {
    POINT pressed;
    GetCursorPos(&pressed);
    SHORT right = (SHORT)(pressed.x + 1);
    SHORT below = (SHORT)(pressed.y + 1);
    SetCursorPos(right, below);
    POINT reached;
    GetCursorPos(&reached);
    SHORT x = right;
    if (reached.x != right && reached.y != below)
        x = (SHORT)(pressed.x - 1);
    SetCursorPos(x, (SHORT)(pressed.y - 1));
}

} // namespace

LRESULT DefaultSaverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: PostQuitMessage(0); break;

    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            return MovementTest(hwnd, message, wParam, lParam);
        break;

    case WM_SETCURSOR: SetCursor(0); break;

    case WM_NCACTIVATE:
        // Refuse to be drawn inactive and keep the activation, except while a close attempt
        // runs, so that the Enter Password dialog can become active.
        if (wParam == 0 && !CloseInProgress)
            return FALSE;
        break;

    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE)
            return 0;
        break;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return CloseAttempt(hwnd, message, wParam, lParam);

    case WM_MOUSEMOVE: return MovementTest(hwnd, message, wParam, lParam);

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: NudgeCursor(); return CloseAttempt(hwnd, message, wParam, lParam);
    }
    return PassOn(hwnd, message, wParam, lParam);
}
