// The system colours: the default scheme, each colour replaced by a well-formed value of its key
// in win.ini's [colors], and a malformed value or an absent file leaving the default.
#include "platform/kernel/windows_directory.h"
#include "platform/session/platform.h"
#include "platform/user/system_colours.h"

#include <gtest/gtest.h>
#include <win16.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A table pairs each colour index with its default, a text for win.ini and the colour that text
// should give, and the tests loop over it or check a single colour in detail. Each test works in a
// temporary folder of its own, where win.ini must be written before the first colour is asked for,
// because the values are then kept for the life of the platform. The platform returned by Start
// has to stay alive while colours are read.
struct Entry {
    int16_t index;
    const char* key;
    COLORREF byDefault;
    const char* value; // written to win.ini
    // Equals byDefault where the value is malformed: "256 0 0" is out of range and leaves the menu
    // white, while "  9\t8  7 " is accepted as RGB(9, 8, 7) because runs of blanks and tabs
    // separate numbers.
    COLORREF read;     // what GetSysColor then answers
};

// Every index once, with its key (in varied letter case, as Control Panel's readers allow) and
// an override of its own; a few values are malformed and keep the default.
const Entry kTable[] = {
    {COLOR_SCROLLBAR, "Scrollbar", RGB(192, 192, 192), "1 2 3", RGB(1, 2, 3)},
    {COLOR_BACKGROUND, "Background", RGB(192, 192, 192), "0 128 128", RGB(0, 128, 128)},
    {COLOR_ACTIVECAPTION, "ActiveTitle", RGB(0, 0, 128), "128 0 0", RGB(128, 0, 0)},
    {COLOR_INACTIVECAPTION, "inactivetitle", RGB(255, 255, 255), "  9\t8  7 ", RGB(9, 8, 7)},
    {COLOR_MENU, "Menu", RGB(255, 255, 255), "256 0 0", RGB(255, 255, 255)},
    {COLOR_WINDOW, "Window", RGB(255, 255, 255), "255 255 192", RGB(255, 255, 192)},
    {COLOR_WINDOWFRAME, "WindowFrame", RGB(0, 0, 0), "1 2", RGB(0, 0, 0)},
    {COLOR_MENUTEXT, "MenuText", RGB(0, 0, 0), "1 2 3 4", RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, "WINDOWTEXT", RGB(0, 0, 0), "0 0 255", RGB(0, 0, 255)},
    {COLOR_CAPTIONTEXT, "TitleText", RGB(255, 255, 255), "-1 0 0", RGB(255, 255, 255)},
    {COLOR_ACTIVEBORDER, "ActiveBorder", RGB(192, 192, 192), "12 34 56", RGB(12, 34, 56)},
    {COLOR_INACTIVEBORDER, "InactiveBorder", RGB(192, 192, 192), "12,34,56", RGB(192, 192, 192)},
    {COLOR_APPWORKSPACE, "AppWorkspace", RGB(255, 255, 255), "0 0 0", RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, "Hilight", RGB(0, 0, 128), "\"0 128 0\"", RGB(0, 128, 0)},
    {COLOR_HIGHLIGHTTEXT, "HilightText", RGB(255, 255, 255), "", RGB(255, 255, 255)},
    {COLOR_BTNFACE, "ButtonFace", RGB(192, 192, 192), "224 224 224", RGB(224, 224, 224)},
    {COLOR_BTNSHADOW, "ButtonShadow", RGB(128, 128, 128), "0x80 0 0", RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, "GrayText", RGB(192, 192, 192), "128 128 128", RGB(128, 128, 128)},
    {COLOR_BTNTEXT, "ButtonText", RGB(0, 0, 0), "0 0 1x", RGB(0, 0, 0)},
    {COLOR_INACTIVECAPTIONTEXT, "InactiveTitleText", RGB(0, 0, 0), "5 5 5", RGB(5, 5, 5)},
    {COLOR_BTNHIGHLIGHT, "ButtonHilight", RGB(255, 255, 255), "254 254 254", RGB(254, 254, 254)},
};

class SystemColours : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, since mkdtemp puts the real name in place of the X's.
        char pattern[] = "/tmp/orv-colours-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    void WriteWinIni(const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before anything reads it. Opening truncates, so a second call replaces the file.
        std::ofstream(dir_ + "/win.ini", std::ios::binary) << text;
    }
    // A new platform on the folder: it reads win.ini when a colour is first asked for.
    std::unique_ptr<platform::Platform> Start() const {
        auto p = std::make_unique<platform::Platform>();
        // Setting the folder after the platform is built is early enough, as no colour has been
        // asked for yet.
        platform::SetWindowsDirectory(dir_);
        return p;
    }
    std::string dir_;
};

TEST_F(SystemColours, WithoutWinIniEachIndexHasItsDefault) {
    auto p = Start();
    for (const Entry& e : kTable)
        EXPECT_EQ(GetSysColor(e.index), e.byDefault) << e.key;
    // One below the first index and one past the last answer 0, which is also the value of black.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT + 1), 0u);
}

TEST_F(SystemColours, EachWellFormedEntryOfColorsOverridesItsIndexAndAMalformedOneKeepsTheDefault) {
    // The Scrollbar line under [windows] is a decoy: the expected RGB(1, 2, 3) shows that only the
    // colours section counts. That section's name is capitalised here and not in the next test, so
    // its case must not matter.
    std::string ini = "[windows]\nScrollbar=9 9 9\n\n[Colors]\n";
    for (const Entry& e : kTable)
        ini += std::string(e.key) + "=" + e.value + "\n";
    WriteWinIni(ini);
    auto p = Start();
    for (const Entry& e : kTable)
        EXPECT_EQ(GetSysColor(e.index), e.read) << e.key << "=" << e.value;
}

TEST_F(SystemColours, AreReadOncePerRunAndDrawnWithBrushesOfTheirOwn) {
    WriteWinIni("[colors]\nWindow=1 2 3\n");
    auto p = Start();
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
    // The file now differs from what was read, so a second reading would show up as RGB(4, 5, 6).
    WriteWinIni("[colors]\nWindow=4 5 6\n");
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3)) << "a run keeps the scheme it started with";
    HBRUSH brush = platform::user::SysColorBrush(COLOR_WINDOW);
    ASSERT_NE(brush, 0);
    // Repeated calls share one brush instead of making another each time.
    EXPECT_EQ(platform::user::SysColorBrush(COLOR_WINDOW), brush);
    LOGBRUSH lb{};
    // GetObject answers the number of bytes it filled in, so a full LOGBRUSH is required before
    // its colour is looked at.
    ASSERT_EQ(GetObject(brush, sizeof lb, &lb), (int16_t)sizeof lb);
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    // The old platform is destroyed before the next is built, so that two never exist together and
    // the kept colours go with it.
    p.reset();
    auto next = Start();
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(4, 5, 6)) << "the next run reads it again";
}

} // namespace
