// SCREENSAVERPROC: the full-screen saver window's procedure. It sets the sand world up at
// creation, advances it on every focused animation tick, hands the window to the support
// library's failure display when the animation cannot run, and takes everything down at
// destruction. Whatever it does not finish goes on to DefaultSaverProc.
#pragma once

#include "resources/module_exports.h" // SCREENSAVERPROC

#include <win16.h>

#define WM_SAVERFAIL (WM_USER + 1) // the animation cannot run; wParam 0, lParam 0

#define ANIMATION_TIMER 1034
#define ANIMATION_PERIOD 25 // ms: one world tick per expiry
#define FAILURE_TIMER 1035
#define FAILURE_PERIOD 10 // ms: one SupportFailureTick per expiry

// The saver window's own state, one per run.
struct SaverWindowRecord {
    BOOL firstTick;     // the drawing surface is still to be acquired at the next focused tick
    WORD failureCode;   // for SupportFailureTick: 3 world or surface, 4 animation timer
    UINT runningTimer;  // the most recent SetTimer's result; non-zero while a timer runs
    HWND previousFocus; // who had the focus before the saver window took it
};

extern SaverWindowRecord SaverWindowState;

// The window's state and its drawing surface as at process start (tests).
void ResetSaverWindow(void);
