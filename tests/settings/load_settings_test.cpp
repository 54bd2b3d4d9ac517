/*
 * Checks what loading puts into the shared settings record and the shared text buffers for
 * profiles that are absent, partial, out of range or unreadable. A test writes a profile, calls
 * LoadSettings and reads the globals; one binds a string table of its own and calls
 * LoadSharedTexts instead. Since the record and the texts are globals, the tests count on the
 * fixture to start each of them from a cleared store. Within a test a load replaces the earlier
 * values, so the tables of limits and colours can be run through in a loop.
 */
#include "tests/settings/settings_fixture.h"

#include <vector>

namespace {

// Densities and speeds share one default each, but the four colours have different ones, so a
// mix-up between sands shows in the colours.
void ExpectDefaults() {
    for (int i = 0; i < SAND_COUNT; ++i) {
        EXPECT_EQ(SaverSettings.density[i], 12) << i;
        EXPECT_EQ(SaverSettings.speed[i], 5) << i;
    }
    EXPECT_EQ(SaverSettings.color[0], 0u);
    EXPECT_EQ(SaverSettings.color[1], 4227200u);
    EXPECT_EQ(SaverSettings.color[2], 33023u);
    EXPECT_EQ(SaverSettings.color[3], 8454143u);
    EXPECT_EQ(SaverSettings.eraseBackground, 0);
    EXPECT_EQ(SaverSettings.style, Random);
}

TEST_F(SettingsTest, RecordIsZeroUntilTheFirstLoad) {
    for (int i = 0; i < SAND_COUNT; ++i) {
        EXPECT_EQ(SaverSettings.density[i], 0);
        EXPECT_EQ(SaverSettings.speed[i], 0);
        EXPECT_EQ(SaverSettings.color[i], 0u);
    }
    // Empty because the shared texts, the profile's name among them, are filled in by LoadSettings
    // and not at start-up.
    EXPECT_STREQ(ProfileFile, "");
}

TEST_F(SettingsTest, DefaultsWithoutFile) {
    LoadSettings();
    ExpectDefaults();
}

TEST_F(SettingsTest, DefaultsWithoutSection) {
    // The values are valid and differ from the defaults, so reading the wrong section would show.
    PutProfile("[Other]\nDensity1=3\nSpeed1=3\nColor1=77\nStyle=2\n");
    LoadSettings();
    ExpectDefaults();
}

TEST_F(SettingsTest, DefaultsWhenTheFileIsAFolder) {
    // A folder under the profile's name exists but cannot be read as a file; loading has to treat
    // it like a missing one.
    ASSERT_EQ(mkdir(ProfilePath().c_str(), 0700), 0);
    LoadSettings();
    ExpectDefaults();
}

TEST_F(SettingsTest, SettingsUnreadableFromTheStartGiveTheirDefaults) {
    // The file is good and holds non-default values, so defaults afterwards can only come from the
    // failing reads.
    PutSettings("Density1=3\nSpeed1=3\nColor1=77\nStyle=2\nColor2=1\n");
    platform::FailFromCall("GetPrivateProfileInt", 1);
    platform::FailFromCall("GetPrivateProfileString", 1);
    LoadSettings();
    ExpectDefaults();
}

// Once one read has gone through, reads that fail keep what it found (the colours are read
// first).
TEST_F(SettingsTest, ReadsThatFailAfterOneWentThroughKeepTheSettingsRead) {
    PutSettings("Density1=3\nSpeed1=4\nColor1=77\nStyle=2\nColor2=1\n");
    platform::FailFromCall("GetPrivateProfileInt", 1);
    // The first string read succeeds and takes the file in; the second one and the integer reads
    // fail. The values below are nevertheless those of the file.
    platform::FailNthCall("GetPrivateProfileString", 2);
    LoadSettings();
    EXPECT_EQ(SaverSettings.color[0], 77u);
    EXPECT_EQ(SaverSettings.color[1], 1u);
    EXPECT_EQ(SaverSettings.density[0], 3);
    EXPECT_EQ(SaverSettings.speed[0], 4);
    EXPECT_EQ(SaverSettings.style, 2);
    EXPECT_EQ(SaverSettings.density[1], 12) << "a key missing from the file is still missing";
}

struct LimitCase {
    const char* line;
    int field; // 0 density[1], 1 speed[2], 2 style, 3 eraseBackground
    WORD expected;
};

// A number outside its range gives the default, not the nearer limit: density 0 to 25 or else 12,
// speed 1 to 10 or else 5, style 0 to 4 or else 0. EraseBackground has no limits, and -1 is kept
// as the 16-bit 65535. Text without digits reads as 0, which is a valid density, so "abc" gives 0
// and not 12. Even cut to 16 bits, 70000 would be 4464, still too high.
const LimitCase kLimits[] = {
    {"Density2=25", 0, 25},      {"Density2=26", 0, 12},
    {"Density2=0", 0, 0},        {"Density2=-1", 0, 12},
    {"Density2=65535", 0, 12},   {"Density2=70000", 0, 12},
    {"Density2=abc", 0, 0},      {"Density2=", 0, 12},
    {"Speed3=0", 1, 5},          {"Speed3=1", 1, 1},
    {"Speed3=10", 1, 10},        {"Speed3=11", 1, 5},
    {"Speed3=-3", 1, 5},         {"Style=4", 2, 4},
    {"Style=5", 2, 0},           {"Style=2", 2, 2},
    {"Style=-1", 2, 0},          {"EraseBackground=7", 3, 7},
    {"EraseBackground=1", 3, 1}, {"EraseBackground=-1", 3, 65535},
};

TEST_F(SettingsTest, LimitsAndDefaultsOfTheNumbers) {
    for (const LimitCase& c : kLimits) {
        PutSettings(std::string(c.line) + "\n");
        LoadSettings();
        // The expected value is a WORD, so the different fields of the record can be compared
        // through this one variable.
        WORD actual = c.field == 0   ? SaverSettings.density[1]
                      : c.field == 1 ? SaverSettings.speed[2]
                      : c.field == 2 ? SaverSettings.style
                                     : SaverSettings.eraseBackground;
        EXPECT_EQ(actual, c.expected) << c.line;
    }
}

struct ColorCase {
    const char* text; // nullptr: key absent
    COLORREF expected;
};

// Leading blanks and tabs are skipped, one sign is taken, and digits count up to the first other
// character: "33023abc" is 33023, "0x0000FF" stops at the x and is 0. A line break is not skipped,
// so "\n5" is 0. There is no range check; large numbers keep their low 32 bits: 4294967297 gives
// 1, and 99999999999 less 23 times 4294967296 gives 1215752191.
const ColorCase kColors[] = {
    {"  -1", 0xFFFFFFFFu},
    {"", 0},
    {"0x0000FF", 0},
    {"33023abc", 33023},
    {"\t+255", 255},
    {" \t 8454143", 8454143},
    {"4294967296", 0},
    {"4294967297", 1},
    {"-2147483648", 0x80000000u},
    {"99999999999", 1215752191u},
    {"abc", 0},
    {"- 5", 0},
    {"\n5", 0},
    {"--5", 0},
    {nullptr, 0},
};

TEST_F(SettingsTest, ColourTextsFollowTheAtolRule) {
    for (const ColorCase& c : kColors) {
        if (c.text) {
            EXPECT_EQ(static_cast<COLORREF>(ParseColorText(c.text)), c.expected) << c.text;
        }
        // Through the profile too, where blanks around the value are already gone; a line break
        // cannot be stored.
        if (c.text && std::string(c.text).find('\n') != std::string::npos)
            continue;
        // For an absent key the section is left without a Color1 line. The default of Color1 is 0
        // as well, so this row cannot tell a default from a parsed zero; the test of the missing
        // third colour does that.
        PutSettings(c.text ? std::string("Color1=") + c.text + "\n" : std::string());
        LoadSettings();
        EXPECT_EQ(SaverSettings.color[0], c.expected) << (c.text ? c.text : "<absent>");
    }
}

TEST_F(SettingsTest, MissingColourTakesItsSandsDefault) {
    // Only the third colour is left out, so its 33023 can come neither from a neighbour nor from a
    // zeroed record.
    PutSettings("Color1=1\nColor2=2\nColor4=4\n");
    LoadSettings();
    EXPECT_EQ(SaverSettings.color[0], 1u);
    EXPECT_EQ(SaverSettings.color[1], 2u);
    EXPECT_EQ(SaverSettings.color[2], 33023u);
    EXPECT_EQ(SaverSettings.color[3], 4u);
}

TEST_F(SettingsTest, LoadReplacesWhatTheRecordHeld) {
    PutSettings("Density1=3\nSpeed4=9\nColor2=17\nStyle=3\nEraseBackground=1\n");
    LoadSettings();
    EXPECT_EQ(SaverSettings.density[0], 3);
    EXPECT_EQ(SaverSettings.speed[3], 9);
    EXPECT_EQ(SaverSettings.color[1], 17u);
    EXPECT_EQ(SaverSettings.style, NarrowSources);
    EXPECT_EQ(SaverSettings.eraseBackground, 1);
    // An empty section after a full one: values of the first load that survived would show against
    // the defaults.
    PutSettings("");
    LoadSettings();
    ExpectDefaults();
}

TEST_F(SettingsTest, KeysAreFoundWhateverTheirCase) {
    // The blanks around the equals sign are not part of the value either: "density1 = 20" gives
    // 20.
    PutProfile("[screensaver.orv grainfall]\ndensity1 = 20\nSPEED2=8\ncolor3=5\nstyle=1\n");
    LoadSettings();
    EXPECT_EQ(SaverSettings.density[0], 20);
    EXPECT_EQ(SaverSettings.speed[1], 8);
    EXPECT_EQ(SaverSettings.color[2], 5u);
    EXPECT_EQ(SaverSettings.style, Bands);
}

TEST_F(SettingsTest, SharedTextsComeFromTheStringTable) {
    LoadSettings();
    EXPECT_STREQ(SectionName, "ScreenSaver.Orv Grainfall");
    EXPECT_STREQ(SaverCaption, "Orv Grainfall");
    EXPECT_STREQ(ProtectionKey, "PWProtected");
    EXPECT_STREQ(ProfileFile, "control.ini");
    EXPECT_STREQ(PasswordSection, "");
    EXPECT_STREQ(PasswordKey, "Password");
    EXPECT_STREQ(PasswordMismatchText,
                 "The values for New Password and Retype New Password do not match.\n\nTry again.");
    EXPECT_STREQ(ChangePasswordCaption, "Change Password");
    EXPECT_STREQ(WrongOldPasswordText, "The value for Old Password is not correct.\n\nCheck your "
                                       "screen-saver password, and then try again.");
    EXPECT_STREQ(HelpFile, "tovrik.hlp");
    EXPECT_STREQ(HelpMemoryText, "Not enough memory to start Help.\n\nQuit one or more "
                                 "applications to increase available memory, and then try "
                                 "again.");
}

TEST_F(SettingsTest, SharedTextsAreCutToTheirRooms) {
    // A module whose texts are longer than the rooms: each is cut to room - 1 characters.
    static const std::string longText(300, 'x');
    static const platform::StringResource strings[] = {
        {1000, longText.c_str()}, {1001, longText.c_str()}, {1002, longText.c_str()},
        {1003, longText.c_str()}, {1004, longText.c_str()}, {1005, longText.c_str()},
        {1006, longText.c_str()}, {1008, longText.c_str()}, {1009, longText.c_str()},
        {1227, longText.c_str()},
    };
    platform::ModuleResources module{};
    module.strings = strings;
    module.stringCount = sizeof strings / sizeof strings[0];
    platform::BindModuleResources(kInstance, &module);
    // Called directly, since no profile is needed to fill the texts.
    LoadSharedTexts();
    // Each length is the room less one for the terminating zero. The pointers lead to the global
    // buffers and are not copies, so the same table sees the texts again after the reset.
    const std::vector<std::pair<const char*, size_t>> texts = {
        {SaverCaption, 39},          {ProtectionKey, 21},         {ProfileFile, 12},
        {PasswordSection, 21},       {PasswordKey, 15},           {PasswordMismatchText, 254},
        {ChangePasswordCaption, 29}, {WrongOldPasswordText, 254}, {HelpFile, 12},
        {HelpMemoryText, 254},
    };
    for (const auto& [text, length] : texts)
        EXPECT_EQ(std::string(text), std::string(length, 'x'));
    // The store's reset empties every one of them again.
    ResetSettingsStore();
    for (const auto& [text, length] : texts)
        EXPECT_STREQ(text, "");
    // The bound module is a local variable, so the real resources are put back before it goes out
    // of scope; later tests would otherwise read strings through a dangling pointer.
    platform::BindModuleResources(kInstance, &OrvfalResources());
}

} // namespace
