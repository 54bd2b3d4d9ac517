// The configuration dialog (template DLG_CONFIGURE) and SaveSettings, which its OK runs.
#pragma once

#include "resources/module_exports.h" // SCREENSAVERCONFIGUREDIALOG

#include <win16.h>

#define CUSTOM_COLOR_COUNT 16

// The colour chooser's custom-colour boxes, shared by the four Color buttons. All black at the
// start of the process; never loaded or saved.
extern COLORREF CustomColors[CUSTOM_COLOR_COUNT];

// OK's work: the protection mode to the support library, the dialog's controls read back into
// SaverSettings, then the fourteen settings keys written to the profile.
void SaveSettings(HWND dialog);

// CustomColors back to black, as at process start (tests).
void ResetConfigureDialog(void);
