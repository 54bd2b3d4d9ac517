// The module's exported procedures, by the names and ordinals of orvfal.def: the window, dialog
// and hook procedures the platform calls. Each lives with its subsystem; the rest of the program
// and the module's export table find them here, so no folder of the program needs another's
// header for them. (@2 SCREENSAVERCONFIGUREDIALOG is declared by settings/configure_dialog.h,
// @3 to @5, the password dialogs' procedures, by password/password_dialogs.h.)
#pragma once

#include <win16.h>

// @1 The full-screen saver window (saver/saver_window_proc.cpp).
LRESULT CALLBACK SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// @6 The F1 help hook (shell/help_hook.cpp). lParam points at the MSG being filtered.
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPARAM lParam);
