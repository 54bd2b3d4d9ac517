/*
 * Moves the saver's settings between SaverSettings and one section of the profile file, with the
 * key names taken from the string table. Loading fills the shared texts first, because ProfileFile
 * is one of them and the reads that follow name it; SectionName has to be set before that.
 * Densities, speeds and styles outside their range are replaced by defaults on loading, while
 * saving writes the record as it stands. Both directions build the numbered key names the same
 * way, so a saved value is found again.
 */
#include "settings/settings_store.h"

#include "common/app_instance.h"
#include "common/shared_texts.h"
#include "resources/resource_ids.h"

// The colours a sand has until the user picks one: black, a grey-green, an orange and a pale
// yellow. They are read through their text form like any stored colour.
static const COLORREF DefaultColors[SAND_COUNT] = {
    RGB(0, 0, 0),
    RGB(128, 128, 64),
    RGB(255, 128, 0),
    RGB(255, 255, 128),
};

// "<stem><n>", the stem from the string table: "Color1", "Density3", ...
static void BuildNumberedKey(LPSTR key, UINT stemId, int16_t sandNumber) {
    char stem[KEY_STEM_ROOM];
    LoadString(AppInstance, stemId, stem, sizeof stem);
    wsprintf(key, "%s%d", (LPSTR)stem, sandNumber);
}

static void LoadColors(void) {
    char key[KEY_NAME_ROOM];
    char defaultText[VALUE_TEXT_ROOM];
    char text[COLOR_TEXT_ROOM];
    for (int16_t n = 1; n <= SAND_COUNT; n++) {
        BuildNumberedKey(key, IDS_COLOR_STEM, n);
        wsprintf(defaultText, "%ld", (LONG)DefaultColors[n - 1]);
        // Colours are read as text because they need more than the 16 bits GetPrivateProfileInt
        // returns here: the default of sand 2 is 4227200.
        GetPrivateProfileString(SectionName, key, defaultText, text, sizeof text, ProfileFile);
        SaverSettings.color[n - 1] = (COLORREF)ParseColorText(text);
    }
}

static void LoadDensities(void) {
    char key[KEY_NAME_ROOM];
    for (int16_t n = 1; n <= SAND_COUNT; n++) {
        BuildNumberedKey(key, IDS_DENSITY_STEM, n);
        UINT v = GetPrivateProfileInt(SectionName, key, DEFAULT_DENSITY, ProfileFile);
        // A refused value becomes the default and is not clipped: 26 gives 12, not 25. The value
        // is unsigned, so one comparison is enough, and 0 is accepted.
        SaverSettings.density[n - 1] = v <= MAX_DENSITY ? v : DEFAULT_DENSITY;
    }
}

static void LoadSpeeds(void) {
    char key[KEY_NAME_ROOM];
    for (int16_t n = 1; n <= SAND_COUNT; n++) {
        BuildNumberedKey(key, IDS_SPEED_STEM, n);
        UINT v = GetPrivateProfileInt(SectionName, key, DEFAULT_SPEED, ProfileFile);
        SaverSettings.speed[n - 1] = (v >= MIN_SPEED && v <= MAX_SPEED) ? v : DEFAULT_SPEED;
    }
}

void LoadSettings(void) {
    char key[KEY_NAME_ROOM];
    LoadSharedTexts();
    LoadColors();
    LoadDensities();
    LoadSpeeds();

    LoadString(AppInstance, IDS_ERASE_BACKGROUND_KEY, key, sizeof key);
    SaverSettings.eraseBackground = GetPrivateProfileInt(SectionName, key, 0, ProfileFile);

    LoadString(AppInstance, IDS_STYLE_KEY, key, sizeof key);
    UINT style = GetPrivateProfileInt(SectionName, key, DEFAULT_STYLE, ProfileFile);
    SaverSettings.style = style <= MAX_STYLE ? style : DEFAULT_STYLE;
}

static void WriteNumberedKeys(UINT stemId, const WORD* values) {
    char key[KEY_NAME_ROOM];
    char value[VALUE_TEXT_ROOM];
    for (int16_t n = 1; n <= SAND_COUNT; n++) {
        BuildNumberedKey(key, stemId, n);
        wsprintf(value, "%d", values[n - 1]);
        WritePrivateProfileString(SectionName, key, value, ProfileFile);
    }
}

static void WriteKey(UINT keyId, WORD v) {
    char key[KEY_NAME_ROOM];
    char value[VALUE_TEXT_ROOM];
    LoadString(AppInstance, keyId, key, sizeof key);
    wsprintf(value, "%d", v);
    WritePrivateProfileString(SectionName, key, value, ProfileFile);
}

// Keys already in the section keep their place and new ones are added in the order of these calls,
// so changing the order changes the file that the tests compare as a whole.
void WriteSettingsKeys(void) {
    char key[KEY_NAME_ROOM];
    char value[VALUE_TEXT_ROOM];
    for (int16_t n = 1; n <= SAND_COUNT; n++) {
        BuildNumberedKey(key, IDS_COLOR_STEM, n);
        wsprintf(value, "%ld", (LONG)SaverSettings.color[n - 1]);
        WritePrivateProfileString(SectionName, key, value, ProfileFile);
    }
    WriteNumberedKeys(IDS_SPEED_STEM, SaverSettings.speed);
    WriteNumberedKeys(IDS_DENSITY_STEM, SaverSettings.density);
    WriteKey(IDS_ERASE_BACKGROUND_KEY, SaverSettings.eraseBackground);
    WriteKey(IDS_STYLE_KEY, SaverSettings.style);
}

void ResetSettingsStore(void) {
    SaverSettings = SaverSettingsRecord{};
    AppInstance = 0;
    SectionName[0] = '\0';
    HelpMessage = 0;
    ResetSharedTexts();
}
