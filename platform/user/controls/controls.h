// The platform's standard control classes: STATIC, BUTTON, EDIT and COMBOBOX.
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
