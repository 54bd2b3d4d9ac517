// The settings store: SaverSettings and the shared texts, loaded from the string table and the
// profile file, and the settings keys written back.
#pragma once

#include "settings/saver_settings.h"

#include <win16.h>

// Defaults that take the place of a missing or refused value.
#define DEFAULT_DENSITY 12
#define MAX_DENSITY 25
#define DEFAULT_SPEED 5
#define MIN_SPEED 1
#define MAX_SPEED 10
#define DEFAULT_STYLE 0
#define MAX_STYLE 4

// Rooms of the texts the store builds: a key's stem and a whole key or value.
#define KEY_STEM_ROOM 40
#define KEY_NAME_ROOM 80
#define VALUE_TEXT_ROOM 80
#define COLOR_TEXT_ROOM 128

// Fills the shared texts (all but SectionName, which must be loaded already) and every field of
// SaverSettings from the profile file, with defaults for what is missing or out of range.
void LoadSettings(void);

// Writes the fourteen settings keys of SaverSettings, in their fixed order and forms, to section
// SectionName of ProfileFile. The last phase of SaveSettings; write failures go unnoticed.
void WriteSettingsKeys(void);

// The colour text rule: blanks and tabs skipped, one optional sign, then decimal digits
// accumulated in 32 bits with wrap-around; no digits give 0.
LONG ParseColorText(LPCSTR text);

// SaverSettings, the shared texts, AppInstance and SectionName back to zero (tests).
void ResetSettingsStore(void);
