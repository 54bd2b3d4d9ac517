// The launcher's --show-dialog on the program's templates: each one's picture, compared pixel
// for pixel with a checked-in golden; what OK reports; a template that is not there.
//
// After a deliberate change of the look, regenerate the pictures with
//   ORV_REGENERATE_GOLDENS=1 build/tests/e2e/orvfal_e2e_test --gtest_filter='DialogPreview*'
// and look at them before committing them.
#include "tests/e2e/orvfal_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

const uint32_t DesktopBlue = 0x336699;

// Shows dialog `id` with `winIni` (none when empty) in the Windows directory and compares its
// picture with the golden `name`.
void ExpectLooksAsGolden(const char* id, const std::string& winIni, const std::string& name) {
    SCOPED_TRACE(name);
    e2e::SaverRun run;
    if (!winIni.empty()) {
        mkdir(run.WindowsDir().c_str(), 0700);
        std::ofstream(run.WindowsDir() + "/win.ini", std::ios::binary) << winIni;
    }
    std::string desktop = run.WritePlainDesktop(640, 480, DesktopBlue);
    std::string shot = run.Path("shot.png");
    e2e::RunResult r = run.Run("at 500 screenshot " + shot + "\nat 600 key escape\n",
                               {"--desktop", desktop, "--show-dialog", id}, {});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    e2e::Picture picture = e2e::ReadPng(shot);
    ASSERT_TRUE(picture.Valid());
    std::string golden = std::string(ORV_GOLDEN_DIR) + "/" + name + ".png";
    const char* regenerate = std::getenv("ORV_REGENERATE_GOLDENS");
    if (regenerate && std::strcmp(regenerate, "1") == 0) {
        ASSERT_TRUE(e2e::WritePng(golden, picture));
    }
    e2e::Picture expected = e2e::ReadPng(golden);
    ASSERT_TRUE(expected.Valid()) << golden;
    ASSERT_EQ(expected.width, picture.width);
    ASSERT_EQ(expected.height, picture.height);
    int differing = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        differing += expected.pixels[i] != picture.pixels[i];
    EXPECT_EQ(differing, 0) << "pixels differ from " << golden;
}

TEST(DialogPreview, EachTemplateLooksAsItsGolden) {
    for (const char* id : {"2000", "2001", "2002", "2003"})
        ExpectLooksAsGolden(id, "", std::string("dialog_") + id);
}

// The user's own colours, as Control Panel writes them to win.ini, draw every part of the
// dialog; the desktop is the picture behind it and keeps its own.
TEST(DialogPreview, TheConfigurationDialogTakesTheColoursOfWinIni) {
    ExpectLooksAsGolden("2003",
                        "[colors]\nWindow=255 255 192\nWindowText=0 64 0\nButtonFace=192 220 192\n"
                        "ButtonShadow=0 128 0\nButtonText=0 0 0\nActiveTitle=0 128 0\n"
                        "TitleText=255 255 255\nWindowFrame=0 64 0\nHilight=0 128 0\n"
                        "HilightText=255 255 255\nButtonHilight=255 255 255\n",
                        "dialog_2003_meadow");
    ExpectLooksAsGolden("2003",
                        "[colors]\nWindow=0 0 0\nWindowText=255 255 255\nButtonFace=128 128 128\n"
                        "ButtonShadow=0 0 0\nButtonText=255 255 255\nActiveTitle=128 0 128\n"
                        "TitleText=255 255 0\nWindowFrame=255 255 255\nHilight=128 0 128\n"
                        "HilightText=255 255 0\nButtonHilight=192 192 192\nGrayText=128 128 128\n",
                        "dialog_2003_night");
}

TEST(DialogPreview, OkReportsTheEditsAndAMissingTemplateFails) {
    e2e::SaverRun run;
    e2e::RunResult r =
        run.Run("at 100 type secret\nat 200 key enter\n", {"--show-dialog", "2001"}, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("edit 107: secret\n"), std::string::npos) << r.output;
    r = run.Run("at 100 key escape\n", {"--show-dialog", "2003"}, {});
    EXPECT_EQ(r.exitCode, 0) << "Cancel ends it too";
    EXPECT_EQ(r.output.find("edit "), std::string::npos) << "Cancel reports nothing";
    r = run.Run("at 100 key escape\n", {"--show-dialog", "1234"}, {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("no dialog template 1234"), std::string::npos) << r.output;
}

} // namespace
