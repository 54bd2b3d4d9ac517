// The real saver (orvfal, through the launcher) on a private Xvfb: it covers the screen, grabs
// input, hides the pointer, animates, and every way of ending it ends it in order.
#include "tests/platform/display/x11/program_on_xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace x11test {
namespace {

// Runs the real saver as a child process on a small private X server and judges it from outside,
// by its window, its pixels, the grabs it denies to others and its exit code. A test writes the
// settings first, starts the saver and waits for its window, then ends it by input, by a signal or
// by stopping the server. The exit code tells these apart: 0 after user input, 3 after a signal or
// a lost server. The helpers share the server, the test's own connection and the process id with
// the base fixture, so one saver runs at a time.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

class SaverOnX11 : public ProgramOnXvfb {
  protected:
    void SetUp() override {
        // SaverWindow compares with these same two constants, so the server must have exactly this
        // size.
        StartServer(kWidth, kHeight);
        MakeScratch("saver");
    }

    // Color1=255 is 0x0000FF with red in the low byte, and appears in a screenshot as 0xFF0000.
    // Color2=65280 is 0x00FF00, the same either way round. Densities 3 and 4 are 0, so the sand
    // has no other colour. The stream closes on return, which writes the file out before the saver
    // is started.
    void WriteSettings(bool eraseBackground) {
        std::ofstream ini(work_ + "/windows/control.ini");
        // Red and green sands (profile colours are 0x00BBGGRR in decimal).
        ini << "[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nColor1=255\n"
            << "Density2=25\nSpeed2=3\nColor2=65280\nDensity3=0\nDensity4=0\n"
            << "EraseBackground=" << (eraseBackground ? 1 : 0) << "\n";
    }

    // Starts "orvfal /s" and waits for its full-screen window; false when none came.
    bool StartSaver() {
        Launch({ORVFAL_BINARY, "--windows-dir", work_ + "/windows", "/s"});
        // 200 tries of 25 ms give the window about 5 s to appear.
        for (int i = 0; i < 200; ++i) {
            if (SaverWindow())
                return true;
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                // The process has been reaped here, so its id must not be waited for or signalled
                // again.
                pid_ = -1;
                return false;
            }
            usleep(25000);
        }
        return false;
    }

    // The mapped override-redirect window covering the screen, 0 while there is none.
    Window SaverWindow() {
        Window root, parent, *children = nullptr, found = 0;
        unsigned count = 0;
        XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
        // XQueryTree lists windows from bottom to top and a later match replaces an earlier one,
        // so the topmost match is returned.
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable &&
                a.override_redirect && a.x == 0 && a.y == 0 && a.width == kWidth &&
                a.height == kHeight)
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    // Gives GrabSuccess when the keyboard was free and lets go of it at once. This also drops a
    // keyboard grab that dpy_ already held.
    int KeyboardGrabByOthers() {
        int r = XGrabKeyboard(dpy_, DefaultRootWindow(dpy_), False, GrabModeAsync, GrabModeAsync,
                              CurrentTime);
        XUngrabKeyboard(dpy_, CurrentTime);
        XSync(dpy_, False);
        return r;
    }
};

size_t CountOf(const Screenshot& shot, uint32_t rgb) {
    size_t n = 0;
    for (uint32_t p : shot.pixels)
        n += p == rgb;
    return n;
}

TEST_F(SaverOnX11, CoversTheScreenGrabsHidesThePointerAndAnimates) {
    WriteSettings(true);
    // Done before the saver starts, so the pointer lies over its window and this move cannot be
    // taken for the user's.
    XWarpPointer(dpy_, None, DefaultRootWindow(dpy_), 0, 0, 0, 0, 200, 150);
    XSync(dpy_, False);
    ASSERT_TRUE(StartSaver());
    // Gives the sand time to fall, as the first picture must already show both colours.
    usleep(1500000);
    EXPECT_EQ(KeyboardGrabByOthers(), AlreadyGrabbed);
    EXPECT_FALSE(CursorVisible(dpy_));

    Screenshot first = Shot();
    usleep(300000);
    Screenshot second = Shot();
    ASSERT_EQ(first.width, kWidth);
    size_t black = CountOf(first, 0);
    EXPECT_GT(black, first.pixels.size() / 2) << "a black field";
    EXPECT_GT(CountOf(first, 0xFF0000), 0u) << "with red sand on it";
    EXPECT_GT(CountOf(first, 0x00FF00), 0u) << "and green sand";
    // The three counts must add up to the whole picture, so a single pixel of another colour fails
    // the test.
    EXPECT_EQ(black + CountOf(first, 0xFF0000) + CountOf(first, 0x00FF00), first.pixels.size())
        << "and nothing else";
    EXPECT_NE(first.pixels, second.pixels) << "that moves";

    ASSERT_TRUE(RunProgram({"xdotool", "key", "space"}, server_.Name()) == 0);
    EXPECT_EQ(WaitForExit(5000), 0);
    EXPECT_EQ(KeyboardGrabByOthers(), GrabSuccess);
    EXPECT_TRUE(CursorVisible(dpy_));
}

TEST_F(SaverOnX11, FallsOverTheDesktopAsItWasAtTheStart) {
    WriteSettings(false);
    XSetWindowBackground(dpy_, DefaultRootWindow(dpy_), 0x336699);
    // Setting a window's background does not repaint it. The clear puts the new colour on the
    // screen before the saver starts.
    XClearWindow(dpy_, DefaultRootWindow(dpy_));
    XSync(dpy_, False);
    ASSERT_TRUE(StartSaver());
    usleep(1500000);
    Screenshot shot = Shot();
    size_t desktop = CountOf(shot, 0x336699);
    EXPECT_GT(desktop, shot.pixels.size() / 2) << "the desktop under the sand";
    EXPECT_GT(CountOf(shot, 0xFF0000), 0u) << "and sand on it";
    // With EraseBackground=0 the saver draws over the desktop, so even one black pixel would show
    // that the field had been erased.
    EXPECT_EQ(CountOf(shot, 0), 0u) << "no black field";
}

TEST_F(SaverOnX11, EndsOnAClickOrALargeEnoughMovement) {
    WriteSettings(true);
    const std::vector<std::vector<std::string>> endings = {
        {"click", "1"},
        {"click", "3"},
        // Several steps, so that the saver sees more than one movement even when it is slow
        // to read them (a run of motions it has not read yet counts as one).
        {"mousemove", "100", "100", "sleep", "0.3", "mousemove", "110", "100", "sleep", "0.3",
         "mousemove", "130", "100", "sleep", "0.3", "mousemove", "160", "100"},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending[0] + " " + ending[1]);
        // The saver is started anew for each ending, since the one before has to have ended it.
        ASSERT_TRUE(StartSaver());
        usleep(500000);
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), ending.begin(), ending.end());
        ASSERT_EQ(RunProgram(argv, server_.Name()), 0);
        EXPECT_EQ(WaitForExit(5000), 0);
    }
}

TEST_F(SaverOnX11, SmallMovementsDoNotEndIt) {
    WriteSettings(true);
    ASSERT_TRUE(StartSaver());
    usleep(500000);
    // The second move goes 2 across and 1 down from the first, 3 in all.
    ASSERT_EQ(RunProgram(
                  {"xdotool", "mousemove", "100", "100", "sleep", "0.2", "mousemove", "102", "101"},
                  server_.Name()),
              0);
    // Here -1 means that it was still running after 700 ms. The signal that follows then ends it,
    // with the code 3 of an end from outside.
    EXPECT_EQ(WaitForExit(700), -1) << "a distance of 3 leaves the saver running";
    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(5000), 3);
}

TEST_F(SaverOnX11, SignalsEndItInOrderWithTheHostsCode) {
    WriteSettings(true);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        ASSERT_TRUE(StartSaver());
        usleep(300000);
        EXPECT_EQ(KeyboardGrabByOthers(), AlreadyGrabbed);
        kill(pid_, sig);
        EXPECT_EQ(WaitForExit(5000), 3);
        // A free keyboard and no full-screen window show that nothing is left behind, so the next
        // signal starts from a clean screen.
        EXPECT_EQ(KeyboardGrabByOthers(), GrabSuccess);
        EXPECT_EQ(SaverWindow(), 0u);
    }
}

TEST_F(SaverOnX11, EndsWhenTheServerGoes) {
    WriteSettings(true);
    ASSERT_TRUE(StartSaver());
    usleep(300000);
    // Xlib ends a process whose connection breaks, so the test closes its own before it stops the
    // server.
    XCloseDisplay(dpy_);
    dpy_ = nullptr;
    server_.Stop();
    EXPECT_EQ(WaitForExit(5000), 3) << "ended, not hung and not killed";
    EXPECT_EQ(Said(), "orvfal: X display \"" + server_.Name() +
                          "\": the connection to the X server was lost; the run ends\n");
}

// Another client holds the keyboard when the saver starts, and for 3 s: the saver takes the
// pointer at once, keeps trying for the keyboard without giving up, says so once, and takes it
// soon after the other client lets go.
TEST_F(SaverOnX11, TakesTheKeyboardOnceAnotherClientLetsGoOfIt) {
    WriteSettings(true);
    ASSERT_EQ(XGrabKeyboard(dpy_, DefaultRootWindow(dpy_), False, GrabModeAsync, GrabModeAsync,
                            CurrentTime),
              GrabSuccess);
    XSync(dpy_, False);
    ASSERT_TRUE(StartSaver());
    // At one try every 100 ms this makes about thirty refusals, yet the text checked at the end
    // holds the complaint just once.
    usleep(3000000);
    EXPECT_EQ(XGrabPointer(dpy_, DefaultRootWindow(dpy_), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              AlreadyGrabbed)
        << "the pointer is the saver's";
    XUngrabKeyboard(dpy_, CurrentTime);
    XSync(dpy_, False);
    timespec released, now;
    clock_gettime(CLOCK_MONOTONIC, &released);
    // Stays at -1 until the saver is seen to hold the keyboard, which also ends the loop.
    long waitedMs = -1;
    for (int i = 0; i < 150 && waitedMs < 0; ++i) {
        // A probe that succeeds holds the keyboard for an instant itself. The pause leaves it free
        // in between, so that the saver's own tries can get through.
        usleep(20000);
        if (KeyboardGrabByOthers() == AlreadyGrabbed) {
            clock_gettime(CLOCK_MONOTONIC, &now);
            // The nanosecond part may be negative: from 10.9 s to 11.05 s gives 1000 - 850 = 150
            // ms.
            waitedMs =
                (now.tv_sec - released.tv_sec) * 1000 + (now.tv_nsec - released.tv_nsec) / 1000000;
        }
    }
    ASSERT_GE(waitedMs, 0) << "the saver never took the keyboard";
    EXPECT_LT(waitedMs, 1000) << "taken within a fraction of a second";
    std::printf("the saver took the keyboard %ld ms after the other client let go\n", waitedMs);
    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(5000), 3);
    EXPECT_EQ(Said(), "orvfal: cannot grab the keyboard (another client holds it); input may "
                      "reach other windows; trying again every 100 ms\n"
                      "orvfal: keyboard and pointer grabbed\n");
}

} // namespace
} // namespace x11test
