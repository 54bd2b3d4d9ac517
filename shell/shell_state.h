// Process-wide values of the saver shell. AppInstance, SectionName and HelpMessage are shared by
// every part of the program (common/app_instance.h); these are the shell's own. All zero at
// start.
#pragma once

#include "common/app_instance.h"
#include "saver/input_rules.h" // SaverWindow

#include <win16.h>

// The installed F1 hook's callable instance, and what SetWindowsHook returned for it.
extern FARPROC HelpHookThunk;
extern HOOKPROC NextHelpHook;

// The shell's state (the values above, the input rules' state and the pen registration) back
// to zero, as at process start (tests).
void ResetShellState(void);
