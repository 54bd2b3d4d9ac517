// SaveSettings: what the configuration dialog's OK stores, in three phases that always run in
// this order: the protection mode to the support library, the controls read back into
// SaverSettings, then the fourteen settings keys.
#include "settings/configure_dialog.h"

#include "common/app_instance.h"
#include "common/shared_texts.h"
#include "resources/resource_ids.h"
#include "settings/pattern_names.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"
#include <tovrik2.h>

#define MATCH_NAME_ROOM 40 // a display name compared with the list's entry
#define ENTRY_TEXT_ROOM 80 // the pattern list's selected entry

// The library stores the mode where the password gate and the next dialog read it; -1 (nothing
// selected) is handed on as it is.
static void HandOverProtection(HWND dialog) {
    int16_t index = (int16_t)SendDlgItemMessage(dialog, ID_PROTECTION, CB_GETCURSEL, 0, 0);
    SupportSetProtection(ProtectionKey, index);
}

// The spins keep their values within their ranges, so they are stored as returned.
static void ReadSpins(HWND dialog, int16_t firstId, WORD* values) {
    for (int16_t n = 0; n < SAND_COUNT; n++)
        values[n] = (WORD)SendDlgItemMessage(dialog, firstId + n, SPIN_GETVALUE, 0, 0);
}

// The entry's text is matched against every pattern's name, case included; a text that matches
// none leaves the style as it was.
static void ReadPattern(HWND dialog) {
    int16_t sel = (int16_t)SendDlgItemMessage(dialog, ID_PATTERN, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR) {
        SaverSettings.style = Random;
        return;
    }
    char entry[ENTRY_TEXT_ROOM];
    char name[MATCH_NAME_ROOM];
    SendDlgItemMessage(dialog, ID_PATTERN, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)(LPSTR)entry);
    for (WORD pattern = 0; pattern < PATTERN_COUNT; pattern++) {
        LoadString(AppInstance, PatternNameIds[pattern], name, sizeof name);
        if (lstrcmp(name, entry) == 0)
            SaverSettings.style = pattern;
    }
}

static void ReadBackControls(HWND dialog) {
    ReadSpins(dialog, ID_DENSITY1, SaverSettings.density);
    ReadSpins(dialog, ID_SPEED1, SaverSettings.speed);
    SaverSettings.eraseBackground = (WORD)SendDlgItemMessage(dialog, ID_ERASE, BM_GETCHECK, 0, 0);
    ReadPattern(dialog);
}

void SaveSettings(HWND dialog) {
    HandOverProtection(dialog);
    ReadBackControls(dialog);
    WriteSettingsKeys();
}
