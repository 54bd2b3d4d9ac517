// The maker's support library TOVRIK2: the calls a program imports from it by ordinal, and its
// spin control's messages. The library's own code is not part of the program; the platform
// supplies a stand-in (platform/tovrik2/).
#pragma once

#include <win16.h>

// SupportAttach's second argument: who attaches.
#define SUPPORT_FOR_SAVER 0
#define SUPPORT_FOR_DIALOG 1

// SupportAttach's results the program looks at.
#define SUPPORT_REFUSED 1     // the saver window must not be created
#define SUPPORT_DIALOG_MODE 2 // the dialog answers with SupportDialogMode(dialog, 2)

// SupportFailureTick's codes: why the animation gave up.
#define SUPPORT_FAILURE_WORLD 3 // the sand world or the drawing surface could not be had
#define SUPPORT_FAILURE_TIMER 4 // the animation timer could not be had

// Ordinal 2. Called first when the saver window is created and when the dialog starts.
int16_t WINAPI SupportAttach(HWND window, int16_t forWhom, int16_t reserved);
// Ordinal 3. The counterpart of SupportAttach, before the window or dialog goes.
void WINAPI SupportDetach(HWND window);
// Ordinal 6. Non-zero when a network password can be offered.
BOOL WINAPI SupportNetworkAvailable(void);
// Ordinal 14. Stores the protection mode (index 0, 1 or 2; -1 when none is selected) under the
// key text it is handed.
void WINAPI SupportSetProtection(LPCSTR key, int16_t index);
// Ordinal 20. The dialog's answer to SupportAttach returning SUPPORT_DIALOG_MODE.
void WINAPI SupportDialogMode(HWND dialog, int16_t mode);
// Ordinal 21. One frame of the library's failure display on the saver window.
void WINAPI SupportFailureTick(HWND window, int16_t code);
// Ordinal 24. After a command of the dialog that ran a modal window of its own.
void WINAPI SupportAfterCommand(HWND dialog, int16_t commandId, int16_t flag);

// The library's spin control, window class "SSAV_CLASS_Spinbox" (the class name is the dialog
// template's). The library keeps the value within the range.
#define SPIN_SETRANGE (WM_USER + 100) // lParam MAKELONG(minimum, maximum); result not used
#define SPIN_SETVALUE (WM_USER + 102) // wParam the value; result not used
#define SPIN_GETVALUE (WM_USER + 103) // the current value, 16-bit
