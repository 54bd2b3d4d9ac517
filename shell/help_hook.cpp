// HELPMESSAGEFILTERHOOKFUNCTION: F1 inside a dialog's modal loop becomes HelpMessage, posted to
// the dialog box itself rather than to the control that had the focus.
#include "shell/help_hook.h"

#include "shell/shell_state.h"

namespace {

// Going up from the window that received the key: the first window that is not a child, or the
// last child reached where the parent links end.
HWND DialogOfControl(HWND window) {
    HWND target;
    for (;;) {
        target = window;
        if (((DWORD)GetWindowLong(window, GWL_STYLE) & (DWORD)WS_CHILD) == 0)
            break;
        window = (HWND)GetWindowWord(window, GWW_HWNDPARENT);
        if (window == 0)
            break;
    }
    return target;
}

} // namespace

LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPARAM lParam) {
    if (code < 0)
        return DefHookProc(code, wParam, lParam, &NextHelpHook);
    if (code > 0)
        return 0; // a menu or another modal loop: back to it, not handed on
    const MSG FAR* msg = (const MSG FAR*)lParam;
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_F1)
        return DefHookProc(code, wParam, lParam, &NextHelpHook);
    // A record without a window has no dialog to walk up from: the key is still consumed, and
    // nothing is posted, since a message without a window would reach no dialog.
    if (msg->hwnd != 0)
        PostMessage(DialogOfControl(msg->hwnd), HelpMessage, 0, 0);
    return 1;
}
