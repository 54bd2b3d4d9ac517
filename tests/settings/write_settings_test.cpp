/*
 * Checks what WriteSettingsKeys puts into control.ini: the order and number form of the keys, that
 * other content survives, and that failing writes go unreported. The tests call LoadSettings
 * first, because it also fills the shared texts that name the profile, then change the record and
 * write it out. FillRecord supplies values within the loader's limits, so a later load returns
 * them unchanged.
 */
#include "tests/settings/settings_fixture.h"

namespace {

void FillRecord() {
    const WORD densities[SAND_COUNT] = {0, 25, 3, 12};
    const WORD speeds[SAND_COUNT] = {1, 10, 7, 5};
    // The first colour has all bits set and is written as -1, because colours go out as signed
    // numbers. RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121.
    const COLORREF colors[SAND_COUNT] = {0xFFFFFFFFu, RGB(1, 2, 3), 0x00FFFFFFu, 0};
    for (int i = 0; i < SAND_COUNT; ++i) {
        SaverSettings.density[i] = densities[i];
        SaverSettings.speed[i] = speeds[i];
        SaverSettings.color[i] = colors[i];
    }
    SaverSettings.eraseBackground = 1;
    SaverSettings.style = WideSources;
}

TEST_F(SettingsTest, WritesTheFourteenKeysInOrderAndForm) {
    LoadSettings();
    FillRecord();
    WriteSettingsKeys();
    EXPECT_EQ(GetProfile(), "[ScreenSaver.Orv Grainfall]\n"
                            "Color1=-1\nColor2=197121\nColor3=16777215\nColor4=0\n"
                            "Speed1=1\nSpeed2=10\nSpeed3=7\nSpeed4=5\n"
                            "Density1=0\nDensity2=25\nDensity3=3\nDensity4=12\n"
                            "EraseBackground=1\nStyle=4\n");
}

TEST_F(SettingsTest, NumbersAreWrittenAsSixteenBitDecimals) {
    // Values read back from the dialog are stored unchecked; %d writes them as 16-bit numbers.
    LoadSettings();
    // 40000 is above 32767, so as a signed 16-bit number it is 40000 - 65536 = -25536.
    SaverSettings.density[0] = 40000;
    SaverSettings.eraseBackground = 65535;
    WriteSettingsKeys();
    EXPECT_NE(GetProfile().find("Density1=-25536\n"), std::string::npos);
    EXPECT_NE(GetProfile().find("EraseBackground=-1\n"), std::string::npos);
}

TEST_F(SettingsTest, RoundTripThroughControlIniKeepsTheRestOfTheFile) {
    const std::string other = "; the user's own notes\r\n[Desktop]\r\nPattern=(None)\r\n";
    PutProfile(other + "[ScreenSaver.Orv Grainfall]\r\nPWProtected=1\r\nSpeed2=3\r\n");
    LoadSettings();
    EXPECT_EQ(SaverSettings.speed[1], 3);
    FillRecord();
    const SaverSettingsRecord saved = SaverSettings;
    WriteSettingsKeys();

    // Clears the record so that the values compared below can only come from the file.
    SaverSettings = SaverSettingsRecord{};
    LoadSettings();
    for (int i = 0; i < SAND_COUNT; ++i) {
        EXPECT_EQ(SaverSettings.density[i], saved.density[i]) << i;
        EXPECT_EQ(SaverSettings.speed[i], saved.speed[i]) << i;
        EXPECT_EQ(SaverSettings.color[i], saved.color[i]) << i;
    }
    EXPECT_EQ(SaverSettings.eraseBackground, saved.eraseBackground);
    EXPECT_EQ(SaverSettings.style, saved.style);

    const std::string text = GetProfile();
    // rfind from position 0 can match only there, so this tests that the file still starts with
    // the foreign text.
    EXPECT_EQ(text.rfind(other, 0), 0u) << text;
    EXPECT_NE(text.find("PWProtected=1\r\nSpeed2=10\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n", 0) + 1); // line endings stay CRLF
}

TEST_F(SettingsTest, FailedWritesGoUnnoticed) {
    PutSettings("Speed1=2\n");
    LoadSettings();
    FillRecord();
    // Each write fails, yet all 14 are tried (three groups of four, then two), and the file and
    // the record stay as they were.
    platform::FailFromCall("WritePrivateProfileString", 1);
    WriteSettingsKeys();
    EXPECT_EQ(platform::CallCount("WritePrivateProfileString"), 14u);
    EXPECT_EQ(GetProfile(), "[ScreenSaver.Orv Grainfall]\nSpeed1=2\n");
    EXPECT_EQ(SaverSettings.style, WideSources);
}

} // namespace
