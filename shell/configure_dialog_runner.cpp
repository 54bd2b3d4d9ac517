// RunConfigureDialog and PrepareConfigureDialog: configuration mode.
#include "shell/saver_entry.h"
#include "shell/shell_state.h"

#include "resources/resource_ids.h"

#ifdef ORV_HAVE_CONFIGURE_DIALOG
#include "settings/configure_dialog.h"
#endif

BOOL PrepareConfigureDialog(HINSTANCE instance) {
    (void)instance;
    return TRUE;
}

#ifdef ORV_HAVE_CONFIGURE_DIALOG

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

#else

// Built without a dialog manager or without the configuration dialog: the dialog cannot be
// created, which ends configuration mode with 1 as a dialog that failed to come up would.
WORD RunConfigureDialog(HINSTANCE instance, BOOL ownedByActiveWindow) {
    (void)ownedByActiveWindow;
    if (PrepareConfigureDialog(instance))
        SaverWindow = 0;
    return 1;
}

#endif
