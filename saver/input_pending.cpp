#include "saver/input_pending.h"

BOOL IsInputPending(HWND window) {
    MSG msg;
    // The mouse peek does not yield; the keyboard peek lets the platform run others meanwhile.
    if (PeekMessage(&msg, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE | PM_NOYIELD))
        return TRUE;
    return PeekMessage(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) ? TRUE : FALSE;
}

BOOL IsInputPendingForContext(LPVOID context) {
    return IsInputPending((HWND)(uintptr_t)context);
}

LPVOID InputContextOfWindow(HWND window) {
    return (LPVOID)(uintptr_t)window;
}
