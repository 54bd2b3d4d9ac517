// Process-wide values that the start-up code sets before any window or dialog exists, and that
// every string load and profile access of the program names.
#pragma once

#include <win16.h>

#define SECTION_NAME_ROOM 40

// The program's own instance; every LoadString and DialogBox of the program names it.
extern HINSTANCE AppInstance;

// String IDS_SECTION_NAME, loaded once at start-up: the profile section of every setting and of
// the protection mode, and the name under which the help message is registered.
extern char SectionName[SECTION_NAME_ROOM];

// RegisterWindowMessage(SectionName), registered at start-up; 0 when that failed. The F1 hook
// posts it to the dialog in which F1 was pressed, and the program's dialogs with a Help button
// take it as a press of that button.
extern UINT HelpMessage;
