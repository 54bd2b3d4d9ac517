// The stored encoded password, and the one reset of the dialogs' state.
#include "common/shared_texts.h"
#include "password/password_dialogs.h"

// No file, section or key reads as the empty text; a longer value as its first 20 characters.
void ReadStoredPassword(LPSTR buffer) {
    GetPrivateProfileString(PasswordSection, PasswordKey, "", buffer, PASSWORD_ROOM, ProfileFile);
}

void ResetPasswordDialogs(void) {
    incorrectPasswordOpen = FALSE;
    incorrectPasswordEnding = FALSE;
    storedPassword[0] = '\0';
    passwordHelpShown = FALSE;
    changePasswordControls = ChangePasswordControls{};
}
