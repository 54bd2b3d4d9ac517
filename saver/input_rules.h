// The saver window's default message handling: which input ends the saver, behind the
// password gate.
#pragma once

#include <win16.h>

// Everything SCREENSAVERPROC does not finish itself, WM_DESTROY included after its clean-up.
LRESULT DefaultSaverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// TRUE when the saver may close: protection off, or the Enter Password dialog (owned by hwnd)
// ended with TRUE.
BOOL VerifySaverPassword(HWND hwnd);

// The full-screen saver window from the moment CreateWindowEx returned; none in configuration
// mode. Never cleared when the window goes.
extern HWND SaverWindow;

// The input state of the saver window, one copy per process.
extern BOOL HaveStartCursorPos;
extern POINT StartCursorPos;
extern BOOL CloseInProgress;
