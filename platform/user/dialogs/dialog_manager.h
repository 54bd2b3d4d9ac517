// What the rest of the window system asks of the dialog manager.
#pragma once

#include <win16/types.h>

namespace platform::dialogs {

// Registers the dialog class (the window system does it when it starts).
void RegisterDialogClass();

// Forgets every dialog's record (with the window system's reset, for tests).

// The brush of a dialog's face, which DefDlgProc's WM_CTLCOLOR hands to the controls on it.
HBRUSH DialogFaceBrush();

} // namespace platform::dialogs
