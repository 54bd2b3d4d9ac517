// End-to-end runs of a small test module through the launcher on the headless display.
#include "platform/display/headless/png_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// What one run of the module left behind. The exit code stays -1 unless the command ended by a
// normal exit, so it cannot be mistaken for a code the module returned.
struct Result {
    int exitCode = -1;
    std::string out, err;
};

// Gives each test a new directory for scripts, pictures and captured output, and removes it
// afterwards. Tests write a script, start the module through the shell with Run, and judge it by
// its exit code and its two output streams.
class LauncherRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/orv-launcher-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }

    std::string Write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a command reads it.
        std::ofstream(path) << text;
        return path;
    }
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        // A missing or empty file inserts nothing, and the result is an empty string.
        s << in.rdbuf();
        return s.str();
    }
    // Runs the test module with `args`; `env` goes before the command (e.g. "env -u DISPLAY").
    Result Run(const std::string& args, const std::string& env = "") {
        // Numbers the output files, so several runs in one test, even overlapping ones, do not
        // write over each other.
        static int n = 0;
        std::string out = dir + "/out" + std::to_string(n), err = dir + "/err" + std::to_string(n);
        ++n;
        // The shell splits this line at spaces, so `args` can hold many options, and a prefix such
        // as "env" or "timeout" simply becomes the command that starts the module.
        std::string cmd = env + " " + TEST_MODULE + " " + args + " >" + out + " 2>" + err;
        int status = std::system(cmd.c_str());
        Result r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }
    std::string dir;
};

TEST_F(LauncherRunTest, ADrawnWindowEndsOnAKeyWithExitCodeZero) {
    std::string shot = dir + "/shot.png";
    // The picture has to be taken before the key, because the key ends the run.
    std::string script = Write("s", "at 100 screenshot " + shot + "\nat 200 key escape\n");
    Result r = Run("--headless --script " + script);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "destroyed\n");
    platform::Picture p;
    std::string error;
    ASSERT_TRUE(platform::ReadPng(shot, &p, &error)) << error;
    // The size is asserted before any pixel is read, since the lookup below assumes rows of 640
    // and does no range check.
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 480);
    auto at = [&](int x, int y) { return p.pixels[(size_t)y * 640 + (size_t)x]; };
    // The window's corner is at 100, 100, and the second number of each sum is the position inside
    // it. Pixels are 0x00RRGGBB.
    EXPECT_EQ(at(100 + 150, 100 + 5), 0x00FF0000u) << "the red fill";
    EXPECT_EQ(at(100 + 50, 100 + 50), 0x000000FFu) << "the blue diagonal";
    EXPECT_EQ(at(100 + 160, 100 + 110), 0x00000000u) << "the black square";
    EXPECT_NE(at(50, 50), 0x00FF0000u) << "the desktop outside the window";
}

TEST_F(LauncherRunTest, TheModulesExitCodeIsTheProcesss) {
    Result r = Run("--headless --script " + Write("s", "at 10 key q\n"));
    EXPECT_EQ(r.exitCode, 5) << r.err;
}

TEST_F(LauncherRunTest, AForcedEndDestroysTheWindowsAndExitsThree) {
    // In the cases that contain an escape key, the forced end comes first, at 10 before 20 or at
    // 500 before 1000. Had the key been reached, the exit code would be 0 and not 3.
    struct Case {
        const char* what;
        std::string options;
    } cases[] = {
        {"script end", "--script " + Write("a", "at 10 move 5 5\n")},
        {"quit", "--script " + Write("b", "at 10 quit\nat 20 key escape\n")},
        {"max time", "--max-time 500 --script " + Write("c", "at 1000 key escape\n")},
        {"no script", ""},
        {"no script, a time limit", "--max-time 2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result r = Run("--headless " + c.options);
        EXPECT_EQ(r.exitCode, 3) << r.err;
        // The module still gets to destroy its window and report it, although it did not end the
        // run itself.
        EXPECT_EQ(r.out, "destroyed\n");
    }
    Result named = Run("--display headless");
    EXPECT_EQ(named.exitCode, 3) << named.err;
    EXPECT_EQ(named.out, "destroyed\n");
}

TEST_F(LauncherRunTest, FailuresBeforeTheRunExitTwoWithOneLine) {
    struct Case {
        // An empty `says` means that only the exit code, the single line and the silent module are
        // checked, not the wording.
        std::string args, env, says;
    } cases[] = {
        {"--bogus", "", "orvfal: unknown option --bogus (see --help)\n"},
#if defined(ORV_DISPLAY_WAYLAND) && defined(ORV_DISPLAY_X11)
        {"/s", "env -u DISPLAY -u WAYLAND_DISPLAY",
         "orvfal: no Wayland compositor found (WAYLAND_DISPLAY is not set); no display found "
         "(DISPLAY is not set); run with --headless for the virtual screen\n"},
#endif
#ifdef ORV_DISPLAY_WAYLAND
        {"--display wayland /s", "env -u WAYLAND_DISPLAY",
         "orvfal: no Wayland compositor found (WAYLAND_DISPLAY is not set); run with --headless "
         "for the virtual screen\n"},
#endif
#ifdef ORV_DISPLAY_X11
#ifndef ORV_DISPLAY_WAYLAND
        {"/s", "env -u DISPLAY",
         "orvfal: no display found (DISPLAY is not set); run with --headless for the virtual "
         "screen\n"},
#endif
        {"--display x11 /s", "env -u DISPLAY",
         "orvfal: no display found (DISPLAY is not set); run with --headless for the virtual "
         "screen\n"},
        {"--display headless --present whole", "",
         "orvfal: --present applies to the X11 display only\n"},
#else
        {"/s", "",
         "orvfal: no display can be opened here; run with --headless for the virtual "
         "screen\n"},
#endif
        {"--headless --script " + Write("bad", "at 10 key a\nat 20 fly\n"), "",
         "orvfal: " + dir + "/bad:2: unknown action \"fly\"\n"},
        {"--headless --desktop " + dir + "/none.png", "", ""},
        {"--headless --fail SetTimr", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Run(c.args, c.env);
        EXPECT_EQ(r.exitCode, 2);
        if (!c.says.empty()) {
            EXPECT_EQ(r.err, c.says);
        }
        // Exactly one line break, so neither a second message nor an unfinished line passes.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "") << "the module never ran";
    }
}

// What is not a script file is refused before anything is read from it: a device that never
// ends, a pipe that nobody writes to, a folder, a file beyond the size a script can have.
TEST_F(LauncherRunTest, ScriptsThatAreNoRegularFileOrTooLargeExitTwo) {
    const std::string fifo = dir + "/fifo";
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. The
    // launcher has to look at the kind of file before it opens it that way.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir + "/large";
    // Extends the empty file to 5 MiB without writing any data, which is over the limit of 4 MiB.
    ASSERT_EQ(truncate(Write("large", "").c_str(), 5 << 20), 0);
    struct Case {
        std::string script, says;
    } cases[] = {
        {"/dev/zero", "orvfal: the script /dev/zero is not a regular file\n"},
        {fifo, "orvfal: the script " + fifo + " is not a regular file\n"},
        {dir, "orvfal: the script " + dir + " is not a regular file\n"},
        {large, "orvfal: the script " + large + " is larger than 4 MiB\n"},
        {dir + "/missing",
         "orvfal: cannot read the script " + dir + "/missing: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The kill is only there so that a hang fails the case instead of the whole suite.
        Result r = Run("--headless --script " + c.script, "timeout -s KILL 20");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, c.says);
        EXPECT_EQ(r.out, "") << "the module never ran";
    }
    rusage usage;
    // This is the peak of the largest child waited for so far, not a sum, and it includes runs of
    // earlier tests in the same process. On Linux it is in kilobytes, so the bound is 100 MiB.
    // Reading /dev/zero into memory without a limit would exceed it.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "kilobytes at most, of the largest run";
}

TEST_F(LauncherRunTest, FaultsFromTheCommandLine) {
    // Without a number the first call fails. The module answers a failed window or class
    // registration with exit code 4.
    Result r = Run("--headless --fail CreateWindowEx --script " + Write("s", "at 10 key escape\n"));
    EXPECT_EQ(r.exitCode, 4);
    r = Run("--headless --fail RegisterClass:1 --script " + Write("t", "at 10 key escape\n"));
    EXPECT_EQ(r.exitCode, 4);
    // The module creates a single window, so the second call never comes and the run ends normally
    // on the key.
    r = Run("--headless --fail CreateWindowEx:2 --script " + Write("u", "at 10 key escape\n"));
    EXPECT_EQ(r.exitCode, 0) << "only the second call would fail";
}

TEST_F(LauncherRunTest, AnUnknownFaultPointIsRefusedWithTheListOfThem) {
    // The first fault is a valid one, so the refusal must name the second.
    Result r = Run("--headless --fail GlobalAlloc:2 --fail SetTimr:1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "") << "the module never ran";
    // Only the beginning is compared, which leaves room for the list of fault points to grow at
    // its end.
    const std::string says = "orvfal: --fail: no fault point is named 'SetTimr'; the fault points "
                             "are ChooseColor, CreateCompatibleBitmap, ";
    EXPECT_EQ(r.err.substr(0, says.size()), says);
    // The comma on each side makes sure a whole name is matched and not part of a longer one. It
    // also means that none of these three may be the first or last in the list.
    for (const char* known : {", GlobalAlloc, ", ", SetTimer, ", ", WritePrivateProfileString, "})
        EXPECT_NE(r.err.find(known), std::string::npos) << known;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(LauncherRunTest, TheClockStartsWhereAsked) {
    // The word after the script's path belongs to the module and makes it print its tick count.
    // The exact number can match only if the clock has not advanced by then.
    Result r = Run("--headless --clock-start 123456 --script " + Write("s", "at 10 key escape\n") +
                   " tick");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "tick 123456\ndestroyed\n");
}

TEST_F(LauncherRunTest, APreviousInstanceOnTheSameDisplay) {
    std::string script = Write("s", "at 10 key escape\n");
    // Points the runtime directory at the test's own folder, so that instances running elsewhere
    // on the machine are not taken for a previous one.
    std::string runtime = "env XDG_RUNTIME_DIR=" + dir;
    Result first;
    // The thread writes its result into `first` by reference, so that variable may be read only
    // after the join.
    std::thread holder([&] {
        first = Run("--headless --display-name shared --script " + script + " hold", runtime);
    });
    // The pause lets the first run take its lock. The following run must then start while the lock
    // is still held, or it would find no previous instance and exit with 0.
    usleep(700 * 1000); // the first run holds the lock for two seconds
    Result same = Run("--headless --display-name shared --script " + script, runtime);
    // A different display name, or none, must not meet the lock of "shared", so these two runs end
    // normally while the first may still be active.
    Result other = Run("--headless --display-name elsewhere --script " + script, runtime);
    Result unnamed = Run("--headless --script " + script, runtime);
    holder.join();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(same.exitCode, 9) << "saw the first run as its previous instance";
    EXPECT_EQ(other.exitCode, 0);
    EXPECT_EQ(unnamed.exitCode, 0);
}

TEST_F(LauncherRunTest, HelpAndVersion) {
    Result r = Run("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--max-time MS"), std::string::npos);
    // The help text documents the exit code that the forced ends above rely on.
    EXPECT_NE(r.out.find("3 when the host ended the run"), std::string::npos);
#ifdef ORV_DISPLAY_X11
    EXPECT_NE(r.out.find("\n  x11 "), std::string::npos) << r.out;
#endif
#ifdef ORV_DISPLAY_WAYLAND
    EXPECT_NE(r.out.find("Displays built in:\n  wayland "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  --output NAME"), std::string::npos) << r.out;
#endif
    EXPECT_NE(r.out.find("\n  headless "), std::string::npos) << r.out;
    r = Run("--version");
    EXPECT_EQ(r.exitCode, 0);
    // The name, version and description are those of the test module, not of the launcher.
    EXPECT_EQ(r.out, "TESTWIN 1.0\nA module for the launcher's tests\n");
}

} // namespace
