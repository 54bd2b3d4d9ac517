// The one reset of the shell's process-wide state, for tests.
#include "shell/shell_state.h"

#include "saver/input_rules.h"
#include "shell/pen_registration.h"

void ResetShellState(void) {
    HelpMessage = 0;
    SaverWindow = 0;
    HelpHookThunk = 0;
    NextHelpHook = 0;
    HaveStartCursorPos = FALSE;
    StartCursorPos.x = 0;
    StartCursorPos.y = 0;
    CloseInProgress = FALSE;
    ResetPenRegistration();
}
