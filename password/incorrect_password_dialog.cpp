// DLGINVALIDPASSWORD: the system-modal Incorrect Password dialog, opened by the Enter Password
// dialog after a wrong entry. It keeps the activation until a command ends it.
#include "common/shared_texts.h"
#include "password/password_dialogs.h"
#include "resources/resource_ids.h"

BOOL incorrectPasswordEnding;

namespace {

BOOL InitIncorrectPassword(HWND dialog) {
    incorrectPasswordEnding = FALSE;
    SendDlgItemMessage(dialog, ID_ALERTICON, STM_SETICON, LoadIcon(0, IDI_HAND), 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetWindowText(dialog, SaverCaption);
    return TRUE;
}

// OK, Enter and Escape alike.
BOOL EndIncorrectPassword(HWND dialog) {
    incorrectPasswordEnding = TRUE;
    EndDialog(dialog, TRUE);
    return TRUE;
}

// Once a command has ended the dialog, the deactivation that comes with its end goes through.
BOOL RefusesDeactivation(WPARAM active) {
    return active == 0 && !incorrectPasswordEnding;
}

BOOL SwallowsSystemCommand(WPARAM command) {
    switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_TASKLIST:
    case SC_HOTKEY: return TRUE;
    default: return FALSE;
    }
}

} // namespace

BOOL CALLBACK DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG: return InitIncorrectPassword(dialog);
    case WM_COMMAND: return EndIncorrectPassword(dialog);
    case WM_NCACTIVATE: return RefusesDeactivation(wParam);
    case WM_SYSCOMMAND: return SwallowsSystemCommand(wParam);
    default: return FALSE;
    }
}
