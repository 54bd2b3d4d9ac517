// The platform's stand-in for the maker's support library TOVRIK2: beside the library's calls
// (declared once, in <tovrik2.h>), what the stand-in offers the launcher and tests.
#pragma once

#include <tovrik2.h>

namespace platform {

// Registers the spin control's class for every module, once; the launcher calls it before the
// program runs, since dialogs name the class without registering it.
void RegisterSpinControlClass();

// SupportAttach answers 0 ("go on") to every live window, or what SetSupportAttachAnswer last
// chose (tests: 2 asks a dialog for SupportDialogMode). It refuses (1) a handle that is not a
// window, and any call that fault point "SupportAttach" makes fail.
bool IsSupportAttached(HWND window);
// Who an attached window attached as (SupportAttach's second argument); -1 when not attached.
int16_t SupportAttachedFor(HWND window);
void SetSupportAttachAnswer(int16_t answer);

// The mode SupportDialogMode last put an attached dialog in; 0 when none (or once detached).
int16_t SupportDialogModeOf(HWND dialog);

// The protection mode is stored in the profile section of the program whose window attached
// last: "ScreenSaver." followed by what its module description names after "SCRNSAVE :".
// Empty when no attached window belongs to a module with such a description.
void SupportSectionName(char* into, int room);

// The platform offers no network logon of its own, so no network password: false unless a test
// or the launcher says otherwise.
void SetSupportNetworkAvailable(bool available);

// The failure display's state for tests: how many frames it has drawn for `window`, and where
// its emblem stands (client coordinates of the top-left corner).
int FailureDisplayFrames(HWND window);
POINT FailureDisplayPosition(HWND window);

} // namespace platform
