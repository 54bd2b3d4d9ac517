// Runs in which the animation cannot start: the support library's failure display takes the
// screen, and input still ends the saver with exit code 0.
#include "tests/e2e/orvfal_run.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <unistd.h>

namespace {

const uint32_t Black = 0x000000;
const uint32_t SandGreen = 0x00FF00;
const uint32_t WorldFailureAmber = 0xFFB000; // code 3
const uint32_t TimerFailureBlue = 0x40A0FF;  // code 4
const uint32_t DesktopBlue = 0x336699;

bool Exists(const std::string& file) {
    return access(file.c_str(), F_OK) == 0;
}

struct FailureCase {
    const char* name;
    const char* fault;
    int eraseBackground;
    uint32_t sandColour; // of the failure display's hourglass
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailureDisplay : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureDisplay, ShowsTheCodeOnBlackAndAKeyStillEndsIt) {
    const FailureCase& c = GetParam();
    e2e::SaverRun run;
    run.WriteControlIni("[ScreenSaver.Orv Grainfall]\nDensity1=25\nDensity2=0\nDensity3=0\n"
                        "Density4=0\nColor1=65280\nEraseBackground=" +
                        std::to_string(c.eraseBackground) + "\n");
    std::string desktop = run.WritePlainDesktop(640, 480, DesktopBlue);
    e2e::RunResult result = run.Run("at 500 screenshot early.png\n"
                                    "at 1500 screenshot later.png\n"
                                    "at 1600 key space\n"
                                    "at 1700 screenshot after.png\n",
                                    {"--desktop", desktop, "--fail", c.fault}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(Exists(run.Path("after.png"))) << "the key did not end the saver";

    e2e::Picture early = e2e::ReadPng(run.Path("early.png"));
    e2e::Picture later = e2e::ReadPng(run.Path("later.png"));
    ASSERT_TRUE(early.Valid() && later.Valid()) << result.output;
    for (const e2e::Picture* picture : {&early, &later}) {
        EXPECT_EQ(picture->Count(SandGreen), 0);
        EXPECT_EQ(picture->Count(DesktopBlue), 0);
        EXPECT_GT(picture->Count(c.sandColour), 0);
        EXPECT_GT(picture->Count(Black), picture->width * picture->height * 9 / 10);
    }
    // The display keeps ticking: the hourglass drifts and drains between the two pictures.
    EXPECT_NE(early.pixels, later.pixels);
}

const FailureCase FailureCases[] = {
    // One sand: its sources, its grains, then the column tops, without which no world runs.
    {"WorldAllocation", "GlobalAlloc:3", 1, WorldFailureAmber},
    {"AnimationTimer", "SetTimer:1", 1, TimerFailureBlue},
    {"WindowDC", "GetDC:1", 1, WorldFailureAmber},
    {"SnapshotDC", "CreateCompatibleDC:1", 0, WorldFailureAmber},
    {"SnapshotBitmap", "CreateCompatibleBitmap:1", 0, WorldFailureAmber},
    {"SnapshotSelection", "SelectObject:1", 0, WorldFailureAmber},
};

INSTANTIATE_TEST_SUITE_P(Saver, FailureDisplay, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaverStart, RefusedBySupportLibraryEndsAtOnceWithZero) {
    e2e::SaverRun run;
    run.WriteControlIni("[ScreenSaver.Orv Grainfall]\nDensity1=25\nColor1=65280\n");
    e2e::RunResult result = run.Run("at 500 screenshot screen.png\nat 600 quit\n",
                                    {"--fail", "SupportAttach:1"}, {"/s"});
    // 0 is the module's own answer (the host's end of a run is 3), and it comes before the
    // first scripted action: no window, no message loop.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(Exists(run.Path("screen.png"))) << "the run went on without a saver window";
}

} // namespace
