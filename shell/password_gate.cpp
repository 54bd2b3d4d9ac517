// VerifySaverPassword: whether the saver may close, asking for the password when protection is
// on.
#include "shell/input_rules.h"

#include "resources/resource_ids.h"
#include "settings/app_instance.h"
#include "settings/shared_texts.h"

#if __has_include("win16/dialogs.h") && __has_include("password/password_dialogs.h")
#include "password/password_dialogs.h"
#define ORV_HAVE_PASSWORD_DIALOG 1
#endif

namespace {

BOOL ProtectionIsOn(void) {
    // Every non-zero mode protects alike; a missing key reads as 0.
    return GetPrivateProfileInt(SectionName, ProtectionKey, 0, ProfileFile) != 0;
}

} // namespace

#ifdef ORV_HAVE_PASSWORD_DIALOG

BOOL VerifySaverPassword(HWND hwnd) {
    HINSTANCE instance = (HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE);
    if (!ProtectionIsOn())
        return TRUE;
    FARPROC dialogProc = MakeProcInstance((FARPROC)DLGGETPASSWORD, instance);
    if (dialogProc == 0)
        return FALSE;
    int16_t result =
        DialogBox(instance, MAKEINTRESOURCE(DLG_GETPASSWORD), hwnd, (DLGPROC)dialogProc);
    FreeProcInstance(dialogProc);
    return result == TRUE;
}

#else

// Built without a dialog manager or without the Enter Password dialog: the dialog cannot be
// created, and a dialog that cannot be created refuses the close.
BOOL VerifySaverPassword(HWND hwnd) {
    (void)hwnd;
    return ProtectionIsOn() ? FALSE : TRUE;
}

#endif
