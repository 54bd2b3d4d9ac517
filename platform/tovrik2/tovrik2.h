// The platform's stand-in for the maker's support library: the calls programs import from it by
// ordinal, with the same signatures the program declares, and the stand-in's own controls for
// the launcher and tests.
#pragma once

#include <win16.h>

int16_t WINAPI SupportAttach(HWND window, int16_t forWhom, int16_t reserved);  // ordinal 2
void WINAPI SupportDetach(HWND window);                                        // ordinal 3
BOOL WINAPI SupportNetworkAvailable(void);                                     // ordinal 6
void WINAPI SupportSetProtection(LPCSTR key, int16_t index);                   // ordinal 14
void WINAPI SupportDialogMode(HWND dialog, int16_t mode);                      // ordinal 20
void WINAPI SupportFailureTick(HWND window, int16_t code);                     // ordinal 21
void WINAPI SupportAfterCommand(HWND dialog, int16_t commandId, int16_t flag); // ordinal 24

// The spin control's messages (class "SSAV_CLASS_Spinbox").
#define SPIN_SETRANGE (WM_USER + 100) // lParam MAKELONG(minimum, maximum)
#define SPIN_SETVALUE (WM_USER + 102) // wParam the value, clamped to the range
#define SPIN_GETVALUE (WM_USER + 103) // returns the value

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
