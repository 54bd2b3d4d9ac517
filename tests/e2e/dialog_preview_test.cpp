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
#include <string>

namespace {

const uint32_t DesktopBlue = 0x336699;

TEST(DialogPreview, EachTemplateLooksAsItsGolden) {
    for (const char* id : {"2000", "2001", "2002", "2003"}) {
        SCOPED_TRACE(id);
        e2e::SaverRun run;
        std::string desktop = run.WritePlainDesktop(640, 480, DesktopBlue);
        std::string shot = run.Path("shot.png");
        e2e::RunResult r = run.Run("at 500 screenshot " + shot + "\nat 600 key escape\n",
                                   {"--desktop", desktop, "--show-dialog", id}, {});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        e2e::Picture picture = e2e::ReadPng(shot);
        ASSERT_TRUE(picture.Valid());
        std::string golden = std::string(ORV_GOLDEN_DIR) + "/dialog_" + id + ".png";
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
