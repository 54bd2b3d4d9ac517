// The module's exported procedures, the window, dialog and hook procedures the platform calls.
// Their names and ordinals are orvfal.def's, from which the build writes the module's export
// table; each procedure lives with its subsystem, and this is its one declaration.
#pragma once

#include <win16.h>

// The full-screen saver window (saver/saver_window_proc.cpp).
LRESULT CALLBACK SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog DLG_CONFIGURE (settings/configure_dialog.cpp): ends with 1 after OK (everything
// stored) and 0 after Cancel (nothing stored).
BOOL CALLBACK SCREENSAVERCONFIGUREDIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog DLG_CHANGEPASSWORD (password/change_password_dialog.cpp): ends with 1 when a new
// password was stored, 0 after Cancel.
BOOL CALLBACK DLGCHANGEPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog DLG_GETPASSWORD (password/enter_password_dialog.cpp): ends with 1 when the typed
// password matches the stored one, 0 after Cancel or a wrong password.
BOOL CALLBACK DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog DLG_INVALIDPASSWORD (password/incorrect_password_dialog.cpp), opened by the Enter
// Password dialog: always ends with 1.
BOOL CALLBACK DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The F1 help hook (shell/help_hook.cpp). lParam points at the MSG being filtered.
LRESULT CALLBACK HELPMESSAGEFILTERHOOKFUNCTION(int16_t code, WPARAM wParam, LPARAM lParam);
