// The three password dialogs: Enter Password (the saver's gate), Incorrect Password (after a
// wrong entry) and Change Password (from the configuration dialog). Each procedure is exported and
// handed to DialogBox as a callable instance made for the program's instance.
#pragma once

#include "resources/module_exports.h" // DLGGETPASSWORD, DLGINVALIDPASSWORD, DLGCHANGEPASSWORD

#include <win16.h>

// Every text read from an edit or from the profile goes into a buffer of this room: at most 20
// characters. The edits are limited to as many.
#define PASSWORD_ROOM 21
#define PASSWORD_MAX_LENGTH 20

#define PASSWORD_HELP_CONTEXT 9000 // the Change Password topic of HelpFile

// The dialogs' state, each with one writer.
extern BOOL incorrectPasswordOpen;   // non-zero exactly while the Incorrect Password dialog runs
extern BOOL incorrectPasswordEnding; // the Incorrect Password dialog has been told to end
extern char storedPassword[PASSWORD_ROOM]; // Change Password: the encoded stored password
extern BOOL passwordHelpShown; // the latest WinHelp(HELP_CONTEXT) result; carries over openings

// The Change Password dialog's controls, looked up at its initialisation.
struct ChangePasswordControls {
    HWND oldEdit, newEdit, retypeEdit, ok, oldLabel, newLabel, retypeLabel;
};
extern ChangePasswordControls changePasswordControls;

// The stored encoded password, at most 20 characters; the empty text when there is none.
void ReadStoredPassword(LPSTR buffer);

// The dialogs' state as at process start (tests).
void ResetPasswordDialogs(void);
