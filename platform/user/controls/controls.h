// The platform's standard control classes: STATIC, BUTTON, EDIT and COMBOBOX.
//
// What they answer a dialog manager: WM_GETDLGCODE (a combo box adds DLGC_WANTMESSAGE while
// its list is down, so that Enter, Escape and Tab are the list's), BM_SETSTYLE between
// BS_PUSHBUTTON and BS_DEFPUSHBUTTON, EM_SETSEL, WM_SETFONT and WM_GETFONT, WM_COMMAND
// notifications to the parent, and WM_CTLCOLOR asked of the parent before painting. An icon
// control's window text names the icon of the creating instance: a name, or "#n" for an
// ordinal. A group box is WS_EX_TRANSPARENT, so the controls it surrounds show through it and
// take the mouse.
#pragma once

#include <win16/types.h>

namespace platform {

// Registers the standard control classes as global classes of the system, so that every
// module (the program, the dialog manager) creates them by name without registering them.
// The window system calls it when it starts.
void RegisterSystemControlClasses();

// Platform-private: the button acts as if clicked (an automatic check box toggles, an
// automatic radio button checks itself, BN_CLICKED goes to the parent). The dialog manager
// sends it for Enter, mnemonics and Space.
constexpr UINT kButtonClickMessage = 0x03F5;

} // namespace platform
