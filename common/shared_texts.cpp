#include "common/shared_texts.h"

#include "common/app_instance.h"
#include "resources/resource_ids.h"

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

// The ten texts in their loading order.
static const struct SharedText {
    UINT id;
    LPSTR buffer;
    int16_t room;
} SharedTexts[] = {
    {IDS_SAVER_CAPTION, SaverCaption, sizeof SaverCaption},
    {IDS_PROTECTION_KEY, ProtectionKey, sizeof ProtectionKey},
    {IDS_PROFILE_FILE, ProfileFile, sizeof ProfileFile},
    // The table has no such string: the password lives in the section with the empty name.
    {IDS_PASSWORD_SECTION, PasswordSection, sizeof PasswordSection},
    {IDS_PASSWORD_KEY, PasswordKey, sizeof PasswordKey},
    {IDS_PASSWORD_MISMATCH, PasswordMismatchText, sizeof PasswordMismatchText},
    {IDS_CHANGE_PASSWORD_CAPTION, ChangePasswordCaption, sizeof ChangePasswordCaption},
    {IDS_WRONG_OLD_PASSWORD, WrongOldPasswordText, sizeof WrongOldPasswordText},
    {IDS_HELP_FILE, HelpFile, sizeof HelpFile},
    {IDS_HELP_MEMORY, HelpMemoryText, sizeof HelpMemoryText},
};

// LoadString's count is not needed: an id the table lacks leaves the empty text, which is what
// a missing text means here.
void LoadSharedTexts(void) {
    for (const SharedText& text : SharedTexts)
        LoadString(AppInstance, text.id, text.buffer, text.room);
}

void ResetSharedTexts(void) {
    for (const SharedText& text : SharedTexts)
        text.buffer[0] = '\0';
}
