// Whole runs of orvfal in saver mode on the headless display: switches, the field, the input
// rules that end the saver, and the exit codes.
#include "tests/e2e/orvfal_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const uint32_t Black = 0x000000;
const uint32_t SandGreen = 0x00FF00; // Color1 below, as the screenshot shows it
const uint32_t DesktopBlue = 0x336699;

std::string SaverIni(int eraseBackground, int style = 0) {
    return "[ScreenSaver.Orv Grainfall]\n"
           "Density1=25\nDensity2=0\nDensity3=0\nDensity4=0\n"
           "Speed1=5\nColor1=65280\n"
           "EraseBackground=" +
           std::to_string(eraseBackground) + "\nStyle=" + std::to_string(style) + "\n";
}

bool Exists(const std::string& file) {
    return access(file.c_str(), F_OK) == 0;
}

struct SwitchCase {
    const char* commandLine;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << '"' << c.commandLine << '"';
}

class SaverSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SaverSwitch, CoversTheScreenWithSandOnBlackUntilAKey) {
    e2e::SaverRun run;
    run.WriteControlIni(SaverIni(1));
    e2e::RunResult result = run.Run("at 1000 screenshot sand.png\n"
                                    "at 1100 key space\n"
                                    "at 1200 screenshot after.png\n",
                                    {}, {GetParam().commandLine});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    e2e::Picture sand = e2e::ReadPng(run.Path("sand.png"));
    ASSERT_TRUE(sand.Valid()) << result.output;
    EXPECT_GT(sand.Count(SandGreen), 200);
    EXPECT_GT(sand.Count(Black), sand.width * sand.height / 2);
    EXPECT_FALSE(Exists(run.Path("after.png"))) << "the saver outlived the key press";
}

INSTANTIATE_TEST_SUITE_P(AnyCase, SaverSwitch,
                         ::testing::Values(SwitchCase{"/s"}, SwitchCase{"-s"}, SwitchCase{"s"},
                                           SwitchCase{"/S"}, SwitchCase{"-S"}, SwitchCase{"S"}));

TEST(SaverField, DesktopShowsUnderTheSandWhenTheFieldIsNotErased) {
    e2e::SaverRun run;
    run.WriteControlIni(SaverIni(0));
    std::string desktop = run.WritePlainDesktop(640, 480, DesktopBlue);
    e2e::RunResult result =
        run.Run("at 1000 screenshot sand.png\nat 1100 key space\n", {"--desktop", desktop}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    e2e::Picture sand = e2e::ReadPng(run.Path("sand.png"));
    ASSERT_TRUE(sand.Valid()) << result.output;
    EXPECT_GT(sand.Count(SandGreen), 200);
    EXPECT_GT(sand.Count(DesktopBlue), sand.width * sand.height / 2);
    EXPECT_EQ(sand.Count(Black), 0);
}

TEST(SaverField, EveryPatternPoursSand) {
    for (int style = 0; style <= 4; ++style) {
        e2e::SaverRun run;
        run.WriteControlIni(SaverIni(1, style));
        e2e::RunResult result =
            run.Run("at 1500 screenshot sand.png\nat 1600 key space\n", {}, {"/s"});
        EXPECT_EQ(result.exitCode, 0) << "style " << style << ": " << result.output;
        e2e::Picture sand = e2e::ReadPng(run.Path("sand.png"));
        ASSERT_TRUE(sand.Valid()) << "style " << style;
        EXPECT_GT(sand.Count(SandGreen), 200) << "style " << style;
    }
}

// What the user does after the sand has run for half a second, and whether that ends it. A run
// that is still up takes the screenshot at 2000 and is then stopped by the script.
struct InputCase {
    const char* name;
    const char* actions;
    bool ends;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

class InputRule : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputRule, EndsTheSaverOrNot) {
    e2e::SaverRun run;
    run.WriteControlIni(SaverIni(1));
    std::string script = std::string(GetParam().actions) + "at 2000 screenshot still-running.png\n"
                                                           "at 2100 quit\n";
    e2e::RunResult result = run.Run(script, {}, {"/s"});
    bool stillRunning = Exists(run.Path("still-running.png"));
    if (GetParam().ends) {
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_FALSE(stillRunning);
    } else {
        EXPECT_TRUE(stillRunning) << result.output;
        e2e::Picture picture = e2e::ReadPng(run.Path("still-running.png"));
        ASSERT_TRUE(picture.Valid());
        EXPECT_GT(picture.Count(SandGreen), 200);
    }
}

const InputCase InputCases[] = {
    {"FirstMoveOnlyRecords", "at 500 move 300 200\n", false},
    {"DistanceThreeNeverEnds",
     "at 500 move 300 200\nat 600 move 302 201\nat 700 move 300 203\n"
     "at 800 move 297 200\nat 900 move 301 198\n",
     false},
    {"FourRightEnds", "at 500 move 300 200\nat 600 move 304 200\n", true},
    {"TwoRightTwoUpEnds", "at 500 move 300 200\nat 600 move 302 198\n", true},
    {"CreepingEndsPastThree",
     "at 500 move 300 200\nat 600 move 301 200\nat 700 move 302 200\n"
     "at 800 move 303 200\nat 900 move 304 200\n",
     true},
    {"KeyBeforeAnyMovementEnds", "at 500 key a\n", true},
    {"AltF4Ends", "at 500 key alt+f4\n", true},
    {"KeyReleaseAloneDoesNot", "at 500 keyup a\n", false},
    {"LeftClickEnds", "at 500 click left 300 200\n", true},
    {"RightClickEnds", "at 500 click right 300 200\n", true},
    {"MiddleClickEnds", "at 500 click middle 300 200\n", true},
    {"DeactivationWithoutStartOnlyRecords", "at 500 deactivate\n", false},
    {"DeactivationWhereTheCursorStartedDoesNot", "at 500 move 300 200\nat 600 deactivate\n", false},
};

INSTANTIATE_TEST_SUITE_P(Saver, InputRule, ::testing::ValuesIn(InputCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConfigureCase {
    const char* commandLine;
};

void PrintTo(const ConfigureCase& c, std::ostream* os) {
    *os << '"' << c.commandLine << '"';
}

class ConfigureSwitch : public ::testing::TestWithParam<ConfigureCase> {};

TEST_P(ConfigureSwitch, EndsWithExitCodeOneAndNoSaverWindow) {
    e2e::SaverRun run;
    run.WriteControlIni(SaverIni(1));
    // Escape cancels the dialog where one comes up; a run that the host has to end gives 3.
    e2e::RunResult result =
        run.Run("at 500 screenshot screen.png\nat 600 key escape\n", {}, {GetParam().commandLine});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    if (Exists(run.Path("screen.png"))) {
        e2e::Picture screen = e2e::ReadPng(run.Path("screen.png"));
        EXPECT_EQ(screen.Count(SandGreen), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, ConfigureSwitch,
                         ::testing::Values(ConfigureCase{"/c"}, ConfigureCase{"-C"},
                                           ConfigureCase{"c"}, ConfigureCase{""},
                                           ConfigureCase{"/s x"}, ConfigureCase{"/x"},
                                           ConfigureCase{"ss"}));

// A saver window that cannot be made (its class, the window or its host window) ends the run
// at once with exit code 0: no window, so the scripted screenshot shows the desktop if the run
// lasts that long, and the host did not have to end it (that gives 3).
class NoSaverWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(NoSaverWindow, EndsWithExitCodeZeroAndNoWindow) {
    e2e::SaverRun run;
    run.WriteControlIni(SaverIni(1));
    std::string desktop = run.WritePlainDesktop(640, 480, DesktopBlue);
    e2e::RunResult result = run.Run("at 200 screenshot screen.png\nat 300 quit\n",
                                    {"--desktop", desktop, "--fail", GetParam()}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    if (Exists(run.Path("screen.png"))) {
        e2e::Picture screen = e2e::ReadPng(run.Path("screen.png"));
        EXPECT_EQ(screen.Count(DesktopBlue), 640 * 480);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, NoSaverWindow,
                         ::testing::Values("RegisterClass:1", "CreateWindowEx:1",
                                           "CreateHostWindow:1"));

// A signal from the host ends a headless saver as the end of its script would: the window is
// destroyed and the exit code is 3.
TEST(SaverHostEnd, ASignalEndsTheRunWithExitCodeThree) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        e2e::SaverRun run;
        run.WriteControlIni(SaverIni(1));
        // Ten minutes of virtual time: seconds of real time, far more than the test waits.
        int pid = run.Start("long.script", "at 599000 key space\n", {"--max-time", "600000"},
                            {"/s"}, "long.log");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the saver ended before the signal";
        kill(pid, sig);
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 3);
    }
}

} // namespace
