// DLGGETPASSWORD: the system-modal Enter Password dialog that stands between input and the end of
// a protected saver. While it is up alone it keeps the activation and swallows the system
// commands that would leave it; while the Incorrect Password dialog runs it lets them through.
#include "common/shared_texts.h"
#include "password/encoding.h"
#include "password/password_dialogs.h"
#include "resources/resource_ids.h"

BOOL incorrectPasswordOpen;

namespace {

int16_t HalfOf(int16_t value) {
    return (int16_t)(value / 2); // truncates toward zero, as the 16-bit division does
}

// The screen's centre minus half the dialog's size, keeping the size.
void CentreOnScreen(HWND dialog) {
    RECT rect;
    GetWindowRect(dialog, &rect);
    int16_t x = (int16_t)(HalfOf(GetSystemMetrics(SM_CXSCREEN)) +
                          HalfOf((int16_t)(rect.left - rect.right)));
    int16_t y = (int16_t)(HalfOf(GetSystemMetrics(SM_CYSCREEN)) +
                          HalfOf((int16_t)(rect.top - rect.bottom)));
    MoveWindow(dialog, x, y, (int16_t)(rect.right - rect.left), (int16_t)(rect.bottom - rect.top),
               FALSE);
}

BOOL InitEnterPassword(HWND dialog) {
    SendDlgItemMessage(dialog, ID_ALERTICON, STM_SETICON, LoadIcon(0, IDI_EXCLAMATION), 0);
    SetWindowText(dialog, SaverCaption);
    CentreOnScreen(dialog);
    PostMessage(GetDlgItem(dialog, ID_PASSWORD), EM_LIMITTEXT, PASSWORD_MAX_LENGTH, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    return TRUE; // the focus goes to the first tab stop, the password edit
}

BOOL CancelEntry(HWND dialog) {
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, FALSE);
    return FALSE;
}

// The dialog's result is ignored. Without a callable instance there is no dialog to show, and
// the entry is refused all the same.
void ShowIncorrectPassword(HWND dialog) {
    HINSTANCE instance = (HINSTANCE)GetWindowWord(dialog, GWW_HINSTANCE);
    FARPROC dialogProc = MakeProcInstance((FARPROC)DLGINVALIDPASSWORD, instance);
    if (dialogProc == 0)
        return;
    DialogBox(instance, MAKEINTRESOURCE(DLG_INVALIDPASSWORD), dialog, (DLGPROC)dialogProc);
    FreeProcInstance(dialogProc);
}

// No retry here: a wrong entry ends the dialog, and the saver asks afresh on the next input.
BOOL CheckTypedPassword(HWND dialog) {
    char typed[PASSWORD_ROOM];
    char stored[PASSWORD_ROOM];
    GetDlgItemText(dialog, ID_PASSWORD, typed, sizeof typed);
    ReadStoredPassword(stored);
    EncodePassword(typed);
    if (lstrcmpi(stored, typed) == 0) {
        EndDialog(dialog, TRUE);
        return TRUE;
    }
    incorrectPasswordOpen = TRUE;
    ShowIncorrectPassword(dialog);
    incorrectPasswordOpen = FALSE;
    return CancelEntry(dialog);
}

BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
    case IDOK: return CheckTypedPassword(dialog);
    case IDCANCEL: return CancelEntry(dialog);
    default: return FALSE;
    }
}

// Non-zero keeps the dialog manager from carrying the command out.
BOOL SwallowsSystemCommand(WPARAM command) {
    switch (command) {
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW: return !incorrectPasswordOpen;
    case SC_CLOSE:
    case SC_TASKLIST:
    case SC_HOTKEY: return TRUE;
    default: return FALSE;
    }
}

// Non-zero refuses the loss of activation, except to the Incorrect Password dialog.
BOOL RefusesDeactivation(WPARAM active) {
    return active == 0 && !incorrectPasswordOpen;
}

} // namespace

BOOL CALLBACK DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE: return RefusesDeactivation(wParam);
    case WM_INITDIALOG: return InitEnterPassword(dialog);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    case WM_SYSCOMMAND: return SwallowsSystemCommand(wParam);
    default: return FALSE;
    }
}
