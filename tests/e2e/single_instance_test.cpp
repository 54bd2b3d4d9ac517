// A second saver started while one runs on the same display makes no window and ends with 0.
#include "tests/e2e/orvfal_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const uint32_t DesktopBlue = 0x336699;

// waitpid with WNOHANG gives 0 only while the child is still running. A child that has ended is
// reaped here, so a later wait for the same pid fails and also counts as not running.
bool Running(int pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

TEST(SingleInstance, SecondSaverOnTheSameDisplayMakesNoWindowAndEndsWithZero) {
    e2e::SaverRun run;
    run.WriteControlIni("[ScreenSaver.Orv Grainfall]\nDensity1=25\nEraseBackground=1\n");
    std::string desktop = run.WritePlainDesktop(640, 480, DesktopBlue);
    const std::vector<std::string> display = {"--display-name", "e2e-single", "--desktop", desktop};

    // The first saver pours for ten minutes of virtual time: seconds of real time.
    std::vector<std::string> firstOptions = display;
    firstOptions.insert(firstOptions.end(), {"--max-time", "600000"});
    int first =
        run.Start("first.script", "at 599000 key space\n", firstOptions, {"/s"}, "first.log");
    ASSERT_GT(first, 0);
    // Real time, not virtual: the first saver needs a moment to come up before the second one
    // starts. The check after it rules out a first saver that has already ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(Running(first)) << "the first saver ended too soon to be seen";

    e2e::RunResult second = run.Run("at 200 screenshot second.png\nat 300 quit\n", display, {"/s"});
    // Sampled before the SIGTERM, since afterwards an early end could not be told from the one the
    // test causes. The asserts wait until the child is reaped, so a failure leaves no process
    // behind.
    bool firstStillRan = Running(first);
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);

    ASSERT_TRUE(firstStillRan) << "the first saver ended before the second one was judged";
    EXPECT_EQ(second.exitCode, 0) << second.output;
    // Had the second one made a window, its black field would cover the desktop.
    if (access(run.Path("second.png").c_str(), F_OK) == 0) {
        e2e::Picture screen = e2e::ReadPng(run.Path("second.png"));
        EXPECT_EQ(screen.Count(DesktopBlue), 640 * 480);
    }
}

TEST(SingleInstance, SaversOnDifferentDisplaysBothRun) {
    e2e::SaverRun run;
    run.WriteControlIni("[ScreenSaver.Orv Grainfall]\nDensity1=25\nEraseBackground=1\n");
    int first =
        run.Start("first.script", "at 599000 key space\n",
                  {"--display-name", "e2e-one", "--max-time", "600000"}, {"/s"}, "first.log");
    ASSERT_GT(first, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    e2e::RunResult second = run.Run("at 500 screenshot second.png\nat 600 key a\n",
                                    {"--display-name", "e2e-two"}, {"/s"});
    kill(first, SIGTERM);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    e2e::Picture screen = e2e::ReadPng(run.Path("second.png"));
    ASSERT_TRUE(screen.Valid()) << "the second saver made no window";
    // More than 153600 black pixels, over half the screen, show the second saver's erased field;
    // the rest is left for sand.
    EXPECT_GT(screen.Count(0x000000), 640 * 480 / 2);
}

} // namespace
