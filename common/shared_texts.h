// Texts from the string table that several parts of the program share. LoadSettings fills them;
// each room counts the terminating zero, so a longer text is cut to room - 1 characters.
#pragma once

#include <win16.h>

#define SAVER_CAPTION_ROOM 40
#define PROTECTION_KEY_ROOM 22
#define PROFILE_FILE_ROOM 13
#define PASSWORD_SECTION_ROOM 22
#define PASSWORD_KEY_ROOM 16
#define PASSWORD_MISMATCH_TEXT_ROOM 255
#define CHANGE_PASSWORD_CAPTION_ROOM 30
#define WRONG_OLD_PASSWORD_TEXT_ROOM 255
#define HELP_FILE_ROOM 13
#define HELP_MEMORY_TEXT_ROOM 255

extern char SaverCaption[SAVER_CAPTION_ROOM];       // caption of the saver's message boxes
extern char ProtectionKey[PROTECTION_KEY_ROOM];     // key of the protection mode
extern char ProfileFile[PROFILE_FILE_ROOM];         // the profile file of every key
extern char PasswordSection[PASSWORD_SECTION_ROOM]; // section of the password: the empty name
extern char PasswordKey[PASSWORD_KEY_ROOM];         // key of the encoded password
extern char PasswordMismatchText[PASSWORD_MISMATCH_TEXT_ROOM];
extern char ChangePasswordCaption[CHANGE_PASSWORD_CAPTION_ROOM];
extern char WrongOldPasswordText[WRONG_OLD_PASSWORD_TEXT_ROOM];
extern char HelpFile[HELP_FILE_ROOM];
extern char HelpMemoryText[HELP_MEMORY_TEXT_ROOM];

// Loads the ten texts above from AppInstance's string table, in their fixed order.
void LoadSharedTexts(void);

// The ten texts empty, as at process start (tests).
void ResetSharedTexts(void);
