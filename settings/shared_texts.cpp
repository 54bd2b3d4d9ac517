/*
 * Holds the texts that several parts of the program share and fills them from the string table in
 * one pass. The buffers are process-wide and stay empty until LoadSharedTexts runs, which needs
 * AppInstance set because the strings are looked up in that module. LoadSettings runs it before
 * touching the profile, since ProfileFile names the file to read.
 */
#include "settings/shared_texts.h"

#include "resources/resource_ids.h"
#include "settings/app_instance.h"

char SaverCaption[SAVER_CAPTION_ROOM];
char ProtectionKey[PROTECTION_KEY_ROOM];
char ProfileFile[PROFILE_FILE_ROOM];
char PasswordSection[PASSWORD_SECTION_ROOM];
char PasswordKey[PASSWORD_KEY_ROOM];
char PasswordMismatchText[PASSWORD_MISMATCH_TEXT_ROOM];
char ChangePasswordCaption[CHANGE_PASSWORD_CAPTION_ROOM];
char WrongOldPasswordText[WRONG_OLD_PASSWORD_TEXT_ROOM];
char HelpFile[HELP_FILE_ROOM];
char HelpMemoryText[HELP_MEMORY_TEXT_ROOM];

// Each call passes the size of its own array, so a longer string is cut to fit.
void LoadSharedTexts(void) {
    LoadString(AppInstance, IDS_SAVER_CAPTION, SaverCaption, sizeof SaverCaption);
    LoadString(AppInstance, IDS_PROTECTION_KEY, ProtectionKey, sizeof ProtectionKey);
    LoadString(AppInstance, IDS_PROFILE_FILE, ProfileFile, sizeof ProfileFile);
    // The table has no such string: the password lives in the section with the empty name.
    LoadString(AppInstance, IDS_PASSWORD_SECTION, PasswordSection, sizeof PasswordSection);
    LoadString(AppInstance, IDS_PASSWORD_KEY, PasswordKey, sizeof PasswordKey);
    LoadString(AppInstance, IDS_PASSWORD_MISMATCH, PasswordMismatchText,
               sizeof PasswordMismatchText);
    LoadString(AppInstance, IDS_CHANGE_PASSWORD_CAPTION, ChangePasswordCaption,
               sizeof ChangePasswordCaption);
    LoadString(AppInstance, IDS_WRONG_OLD_PASSWORD, WrongOldPasswordText,
               sizeof WrongOldPasswordText);
    LoadString(AppInstance, IDS_HELP_FILE, HelpFile, sizeof HelpFile);
    LoadString(AppInstance, IDS_HELP_MEMORY, HelpMemoryText, sizeof HelpMemoryText);
}
