// RunConfigureDialog and PrepareConfigureDialog: configuration mode.
#include "resources/resource_ids.h"
#include "settings/configure_dialog.h"
#include "shell/saver_entry.h"
#include "shell/shell_state.h"

// The one place for work that must come before the configuration dialog; there is none.
BOOL PrepareConfigureDialog(HINSTANCE instance) {
    (void)instance;
    return TRUE;
}

// The program has no window of its own yet, so "owned" means owned by whichever window of
// another program is active. The dialog's end code is not used: the exit code is 1 whatever
// it was, and 0 only when the dialog procedure's instance cannot be made.
WORD RunConfigureDialog(HINSTANCE instance, BOOL ownedByActiveWindow) {
    FARPROC dialogProc = MakeProcInstance((FARPROC)SCREENSAVERCONFIGUREDIALOG, instance);
    if (dialogProc == 0)
        return 0;
    HWND owner = ownedByActiveWindow ? GetActiveWindow() : 0;
    if (PrepareConfigureDialog(instance)) {
        SaverWindow = 0;
        DialogBox(instance, MAKEINTRESOURCE(DLG_CONFIGURE), owner, (DLGPROC)dialogProc);
    }
    FreeProcInstance(dialogProc);
    return 1;
}
