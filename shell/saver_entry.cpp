// SaverEntry: set-up, mode dispatch on the command line, and the undoing of the set-up.
#include "shell/saver_entry.h"

#include "common/app_instance.h"
#include "resources/resource_ids.h"
#include "shell/command_line.h"
#include "shell/help_hook.h"
#include "shell/pen_registration.h"
#include "shell/shell_state.h"

FARPROC HelpHookThunk;
HOOKPROC NextHelpHook;

namespace {

// The hook is installed only when the help message exists. When its callable instance cannot
// be made, nothing is installed and nothing is removed later: F1 then does nothing.
void InstallHelpHook() {
    if (HelpMessage == 0)
        return;
    HelpHookThunk = MakeProcInstance((FARPROC)HELPMESSAGEFILTERHOOKFUNCTION, AppInstance);
    if (HelpHookThunk == 0)
        return;
    NextHelpHook = SetWindowsHook(WH_MSGFILTER, (HOOKPROC)HelpHookThunk);
}

void RemoveHelpHook() {
    if (HelpMessage == 0 || HelpHookThunk == 0)
        return;
    UnhookWindowsHook(WH_MSGFILTER, (HOOKPROC)HelpHookThunk);
    FreeProcInstance(HelpHookThunk);
    HelpHookThunk = 0;
}

int16_t RunSaverMode(HINSTANCE previousInstance) {
    if (!CreateSaverWindow(AppInstance, previousInstance))
        return 0;
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int16_t)msg.wParam;
}

} // namespace

int16_t WINAPI SaverEntry(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                          int16_t showState) {
    (void)showState; // the saver window is created visible
    AppInstance = instance;
    RegisterWithPen();
    LoadString(AppInstance, IDS_SECTION_NAME, SectionName, SECTION_NAME_ROOM);
    HelpMessage = RegisterWindowMessage(SectionName);
    InstallHelpHook();

    int16_t exitCode = 0;
    switch (ModeOfCommandLine(commandLine)) {
    case SaverMode: exitCode = RunSaverMode(previousInstance); break;
    case ConfigureOwnedMode: exitCode = (int16_t)RunConfigureDialog(AppInstance, TRUE); break;
    case ConfigureUnownedMode: exitCode = (int16_t)RunConfigureDialog(AppInstance, FALSE); break;
    }

    WithdrawFromPen();
    RemoveHelpHook();
    return exitCode;
}
