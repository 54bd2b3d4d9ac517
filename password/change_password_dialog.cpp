// DLGCHANGEPASSWORD: the Change Password dialog of the configuration dialog. With no password
// stored it asks for a first one (New and Retype); otherwise it asks for the old one first (Old,
// then New and Retype). The mode is chosen once, at initialisation. Only the encoded new password
// is written, and only after the dialog has been told to end.
#include "common/app_instance.h"
#include "common/shared_texts.h"
#include "password/encoding.h"
#include "password/password_dialogs.h"
#include "resources/resource_ids.h"

char storedPassword[PASSWORD_ROOM];
BOOL passwordHelpShown;
ChangePasswordControls changePasswordControls;

namespace {

BOOL InChangeMode(void) {
    return storedPassword[0] != '\0';
}

void FindControls(HWND dialog) {
    changePasswordControls.oldEdit = GetDlgItem(dialog, ID_OLDPASSWORD);
    changePasswordControls.newEdit = GetDlgItem(dialog, ID_NEWPASSWORD);
    changePasswordControls.retypeEdit = GetDlgItem(dialog, ID_RETYPEPASSWORD);
    changePasswordControls.ok = GetDlgItem(dialog, IDOK);
    changePasswordControls.oldLabel = GetDlgItem(dialog, ID_OLDLABEL);
    changePasswordControls.newLabel = GetDlgItem(dialog, ID_NEWLABEL);
    changePasswordControls.retypeLabel = GetDlgItem(dialog, ID_RETYPELABEL);
}

void EnableNewAndRetype(BOOL enable) {
    EnableWindow(changePasswordControls.newEdit, enable);
    EnableWindow(changePasswordControls.newLabel, enable);
    EnableWindow(changePasswordControls.retypeEdit, enable);
    EnableWindow(changePasswordControls.retypeLabel, enable);
}

BOOL InitChangePassword(HWND dialog) {
    FindControls(dialog);
    PostMessage(changePasswordControls.oldEdit, EM_LIMITTEXT, PASSWORD_MAX_LENGTH, 0);
    PostMessage(changePasswordControls.newEdit, EM_LIMITTEXT, PASSWORD_MAX_LENGTH, 0);
    PostMessage(changePasswordControls.retypeEdit, EM_LIMITTEXT, PASSWORD_MAX_LENGTH, 0);
    ReadStoredPassword(storedPassword);
    if (InChangeMode()) {
        EnableNewAndRetype(FALSE);
        SetFocus(changePasswordControls.oldEdit);
    } else {
        EnableWindow(changePasswordControls.oldEdit, FALSE);
        EnableWindow(changePasswordControls.oldLabel, FALSE);
        SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(changePasswordControls.ok, FALSE);
        SetFocus(changePasswordControls.newEdit);
    }
    return FALSE; // the focus is placed
}

BOOL EditIsEmpty(HWND dialog, int16_t id) {
    char text[PASSWORD_ROOM];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text[0] == '\0';
}

// Any notification of Old: New and Retype are usable exactly while Old holds something.
void OnOldChanged(HWND dialog) {
    EnableNewAndRetype(!EditIsEmpty(dialog, ID_OLDPASSWORD));
}

// Any notification of New. A first password cannot be empty, so Enter presses Cancel until New
// holds something.
void OnNewChanged(HWND dialog) {
    BOOL empty = EditIsEmpty(dialog, ID_NEWPASSWORD);
    if (InChangeMode()) {
        EnableWindow(changePasswordControls.ok, TRUE);
        return;
    }
    SendMessage(dialog, DM_SETDEFID, empty ? IDCANCEL : IDOK, 0);
    EnableWindow(changePasswordControls.ok, !empty);
}

void QuitHelpIfShown(HWND dialog) {
    if (passwordHelpShown)
        WinHelp(dialog, HelpFile, HELP_QUIT, 0);
}

// The Help button and F1 alike.
BOOL ShowPasswordHelp(HWND dialog) {
    passwordHelpShown = WinHelp(dialog, HelpFile, HELP_CONTEXT, PASSWORD_HELP_CONTEXT);
    if (!passwordHelpShown)
        MessageBox(dialog, HelpMemoryText, SaverCaption, MB_OK);
    return FALSE;
}

BOOL RefuseWrongOldPassword(HWND dialog) {
    MessageBox(dialog, WrongOldPasswordText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
    SetDlgItemText(dialog, ID_NEWPASSWORD, "");
    SetDlgItemText(dialog, ID_RETYPEPASSWORD, "");
    SetDlgItemText(dialog, ID_OLDPASSWORD, "");
    SetFocus(changePasswordControls.oldEdit);
    return FALSE;
}

BOOL RefuseMismatch(HWND dialog) {
    MessageBox(dialog, PasswordMismatchText, ChangePasswordCaption, MB_OK | MB_ICONHAND);
    SetDlgItemText(dialog, ID_NEWPASSWORD, "");
    SetDlgItemText(dialog, ID_RETYPEPASSWORD, "");
    SetFocus(changePasswordControls.newEdit);
    return FALSE;
}

// New and Retype are compared as typed, ignoring letter case; only New is then encoded.
BOOL ChangeStoredPassword(HWND dialog) {
    char oldText[PASSWORD_ROOM];
    char newText[PASSWORD_ROOM];
    char retypeText[PASSWORD_ROOM];
    GetDlgItemText(dialog, ID_OLDPASSWORD, oldText, sizeof oldText);
    EncodePassword(oldText);
    GetDlgItemText(dialog, ID_NEWPASSWORD, newText, sizeof newText);
    GetDlgItemText(dialog, ID_RETYPEPASSWORD, retypeText, sizeof retypeText);
    if (InChangeMode() && lstrcmpi(oldText, storedPassword) != 0)
        return RefuseWrongOldPassword(dialog);
    if (lstrcmpi(newText, retypeText) != 0)
        return RefuseMismatch(dialog);
    EndDialog(dialog, TRUE);
    EncodePassword(newText);
    WritePrivateProfileString(PasswordSection, PasswordKey, newText, ProfileFile);
    QuitHelpIfShown(dialog);
    return TRUE;
}

BOOL CancelChange(HWND dialog) {
    EndDialog(dialog, FALSE);
    QuitHelpIfShown(dialog);
    return FALSE;
}

// Dispatched on the id alone: an edit's handler runs on each of its notifications.
BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
    case ID_PASSWORDHELP: return ShowPasswordHelp(dialog);
    case IDOK: return ChangeStoredPassword(dialog);
    case IDCANCEL: return CancelChange(dialog);
    case ID_OLDPASSWORD: OnOldChanged(dialog); return FALSE;
    case ID_NEWPASSWORD: OnNewChanged(dialog); return FALSE;
    default: return FALSE;
    }
}

// HelpMessage is registered at run time, so it cannot be a case label. When its registration
// failed it is 0, and no message is taken for it.
BOOL IsHelpMessage(UINT message) {
    return HelpMessage != 0 && message == HelpMessage;
}

} // namespace

BOOL CALLBACK DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG: return InitChangePassword(dialog);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    default: return IsHelpMessage(message) ? ShowPasswordHelp(dialog) : FALSE;
    }
}
