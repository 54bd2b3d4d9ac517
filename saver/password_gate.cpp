// VerifySaverPassword: whether the saver may close, asking for the password when protection is
// on.
#include "saver/input_rules.h"

#include "common/app_instance.h"
#include "common/shared_texts.h"
#include "password/password_dialogs.h"
#include "resources/resource_ids.h"

namespace {

BOOL ProtectionIsOn(void) {
    // Every non-zero mode protects alike; a missing key reads as 0.
    return GetPrivateProfileInt(SectionName, ProtectionKey, 0, ProfileFile) != 0;
}

} // namespace

// A dialog that cannot be set up, for want of a callable instance or because it cannot be
// created, refuses the close like a wrong password.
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
