// The program's entry and its two modes.
#pragma once

#include <win16.h>

// The application entry: sets up the process-wide state, runs the mode the command line asks
// for, undoes the set-up and returns the exit code (0 after saver mode, 1 after configuration).
int16_t WINAPI SaverEntry(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                          int16_t showState);

// Registers the saver window's class and creates the full-screen window; FALSE when another
// instance runs or either step fails.
BOOL CreateSaverWindow(HINSTANCE instance, HINSTANCE previousInstance);

// Runs the configuration dialog modally: 1 after it has run (whatever it ended with) and when
// PrepareConfigureDialog declined; 0 when its callable instance could not be made.
WORD RunConfigureDialog(HINSTANCE instance, BOOL ownedByActiveWindow);

// Work that must precede the configuration dialog: none here, so TRUE.
BOOL PrepareConfigureDialog(HINSTANCE instance);
