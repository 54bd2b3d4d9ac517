// The saver hosted in an X window it did not make (as screen-saver daemons run their savers),
// in the root window, and in a preview window of its own, on a private Xvfb: it draws only in
// that window, follows its size, takes no input and grabs nothing, and ends when the window
// goes or, for the preview, when it is closed.
#include "tests/platform/display/x11/program_on_xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace x11test {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kOlive = 0x808000;

struct Box {
    int x, y, width, height;
    bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

class HostedSaver : public ProgramOnXvfb {
  protected:
    void SetUp() override {
        StartServer(kWidth, kHeight);
        MakeScratch("hosted");
        // Red and green sands over the window's picture (profile colours are 0x00BBGGRR).
        std::ofstream ini(work_ + "/windows/control.ini");
        ini << "[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nColor1=255\n"
            << "Density2=25\nSpeed2=3\nColor2=65280\nDensity3=0\nDensity4=0\n"
            << "EraseBackground=0\n";
    }

    // Password protection on, with some password stored (its encoded form does not matter:
    // it must never be asked for).
    void ProtectWithAPassword() {
        std::ofstream ini(work_ + "/windows/control.ini", std::ios::app);
        ini << "PWProtected=1\n";
    }
    // A window of the test's own (as a screen-saver daemon makes one), filled with olive.
    Window ClientWindow(const Box& b) {
        XSetWindowAttributes a = {};
        a.background_pixel = kOlive;
        a.override_redirect = True;
        Window w =
            XCreateWindow(dpy_, DefaultRootWindow(dpy_), b.x, b.y, static_cast<unsigned>(b.width),
                          static_cast<unsigned>(b.height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
        XMapRaised(dpy_, w);
        XSync(dpy_, False);
        return w;
    }

    // Starts orvfal with the host options `args` and then "/s"; `env` is NAME=VALUE or empty.
    void Start(const std::vector<std::string>& args, const std::string& env = "") {
        std::vector<std::string> all = {ORVFAL_BINARY, "--windows-dir", work_ + "/windows"};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("/s");
        Launch(all, env);
    }

    // A screenshot once `ready` holds for one, within 5 s; the last one taken otherwise.
    Screenshot ShotWhen(const std::function<bool(const Screenshot&)>& ready) {
        Screenshot shot;
        for (int i = 0; i < 50; ++i) {
            shot = Shot();
            if (ready(shot))
                break;
            usleep(100000);
        }
        return shot;
    }

    // How many pixels of `box` have colour rgb.
    static size_t CountIn(const Screenshot& shot, const Box& box, uint32_t rgb) {
        size_t n = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                n += shot.At(x, y) == rgb;
        return n;
    }

    static bool SandIn(const Screenshot& shot, const Box& box) {
        return CountIn(shot, box, kRed) > 0 && CountIn(shot, box, kGreen) > 0;
    }

    // Pixels outside `box` that differ between the two shots.
    static size_t ChangedOutside(const Screenshot& a, const Screenshot& b, const Box& box) {
        size_t n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                n += !box.Contains(x, y) && a.At(x, y) != b.At(x, y);
        return n;
    }

    int GrabByOthers(bool keyboard) {
        int r = keyboard ? XGrabKeyboard(dpy_, DefaultRootWindow(dpy_), False, GrabModeAsync,
                                         GrabModeAsync, CurrentTime)
                         : XGrabPointer(dpy_, DefaultRootWindow(dpy_), False, ButtonPressMask,
                                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (keyboard)
            XUngrabKeyboard(dpy_, CurrentTime);
        else
            XUngrabPointer(dpy_, CurrentTime);
        XSync(dpy_, False);
        return r;
    }

    unsigned TopLevelCount() {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
        if (children)
            XFree(children);
        return count;
    }

    // The top-level window with that title, 0 for none.
    Window TopLevelNamed(const std::string& title) {
        Window root, parent, *children = nullptr, found = 0;
        unsigned count = 0;
        XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
        for (unsigned k = 0; k < count; ++k) {
            char* name = nullptr;
            if (XFetchName(dpy_, children[k], &name) && name) {
                if (title == name)
                    found = children[k];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    static std::string Hex(Window w) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(w));
        return text;
    }
};

// Given by --window-id or by the variable that screen-saver daemons set, the window is the
// saver's screen: the sand falls over what it showed, nothing outside it changes, no window of
// the saver's own appears, nothing is grabbed, the pointer is left alone and input does not end
// the run, nor is a password asked for; the host's signal ends it, and the window is left
// showing what it showed before.
TEST_F(HostedSaver, DrawsOnlyInTheGivenWindowGrabsNothingAndTakesNoInput) {
    const Box box{100, 80, 160, 120};
    ProtectWithAPassword();
    for (bool byEnvironment : {false, true}) {
        SCOPED_TRACE(byEnvironment ? "XSCREENSAVER_WINDOW" : "--window-id");
        Window w = ClientWindow(box);
        Screenshot before = Shot();
        unsigned windows = TopLevelCount();
        if (byEnvironment)
            Start({}, "XSCREENSAVER_WINDOW=" + Hex(w));
        else
            Start({"--window-id", std::to_string(w)});
        Screenshot shot = ShotWhen([&](const Screenshot& s) { return SandIn(s, box); });
        ASSERT_TRUE(SandIn(shot, box)) << Said();
        EXPECT_EQ(CountIn(shot, box, kRed) + CountIn(shot, box, kGreen) +
                      CountIn(shot, box, kOlive),
                  static_cast<size_t>(box.width * box.height))
            << "sand over the window's own picture, and nothing else";
        EXPECT_GT(CountIn(shot, box, kOlive), 0u);
        EXPECT_EQ(ChangedOutside(before, shot, box), 0u) << "the rest of the screen untouched";
        EXPECT_EQ(TopLevelCount(), windows) << "no window of the saver's own";
        EXPECT_EQ(GrabByOthers(true), GrabSuccess) << "the keyboard is free";
        EXPECT_EQ(GrabByOthers(false), GrabSuccess) << "the pointer is free";
        EXPECT_TRUE(CursorVisible(dpy_));

        ASSERT_EQ(RunProgram({"xdotool", "mousemove", "150", "120", "click", "1", "key", "space",
                              "mousemove", "300", "250"},
                             server_.Name()),
                  0);
        EXPECT_EQ(WaitForExit(800), -1) << "input is the host's, not the saver's";
        Screenshot after = Shot();
        EXPECT_EQ(CountIn(after, box, kRed) + CountIn(after, box, kGreen) +
                      CountIn(after, box, kOlive),
                  static_cast<size_t>(box.width * box.height))
            << "no password dialog in the window";
        EXPECT_EQ(ChangedOutside(before, after, box), 0u) << "nor anywhere else";
        kill(pid_, SIGTERM);
        EXPECT_EQ(WaitForExit(5000), 3);
        EXPECT_EQ(CountIn(Shot(), box, kOlive), static_cast<size_t>(box.width * box.height))
            << "the window shows its own picture again";
        EXPECT_EQ(Said(), "");
        XDestroyWindow(dpy_, w);
        XSync(dpy_, False);
    }
}

// A resize is followed: the same screen, stretched over the window's new size.
TEST_F(HostedSaver, FollowsTheWindowsNewSize) {
    const Box small{20, 20, 120, 90}, large{20, 20, 300, 220};
    Window w = ClientWindow(small);
    Start({"--window-id", Hex(w)});
    ASSERT_TRUE(SandIn(ShotWhen([&](const Screenshot& s) { return SandIn(s, small); }), small));
    Screenshot before = Shot();
    XResizeWindow(dpy_, w, static_cast<unsigned>(large.width), static_cast<unsigned>(large.height));
    XSync(dpy_, False);
    const Box grown{small.x + small.width, small.y + 10, large.width - small.width,
                    large.height - 10};
    Screenshot shot = ShotWhen([&](const Screenshot& s) { return SandIn(s, grown); });
    EXPECT_TRUE(SandIn(shot, grown)) << "sand where the window has grown";
    EXPECT_EQ(CountIn(shot, large, kRed) + CountIn(shot, large, kGreen) +
                  CountIn(shot, large, kOlive),
              static_cast<size_t>(large.width * large.height));
    EXPECT_EQ(ChangedOutside(before, shot, large), 0u);
    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(5000), 3);
}

TEST_F(HostedSaver, EndsWhenTheWindowIsDestroyed) {
    Window w = ClientWindow({50, 50, 100, 80});
    Start({"--window-id", Hex(w)});
    ASSERT_TRUE(SandIn(ShotWhen([&](const Screenshot& s) {
                           return SandIn(s, {50, 50, 100, 80});
                       }),
                       {50, 50, 100, 80}));
    XDestroyWindow(dpy_, w);
    XSync(dpy_, False);
    EXPECT_EQ(WaitForExit(5000), 3);
    EXPECT_EQ(Said(), "orvfal: X display \"" + server_.Name() + "\": window " + Hex(w) +
                          ", which showed the screen, was destroyed; the run ends\n");
}

// A window that is not there, or a variable that names none, stops the run before it starts.
TEST_F(HostedSaver, RefusesAWindowThatIsNotThere) {
    const struct {
        std::vector<std::string> args;
        std::string env, said;
    } cases[] = {
        {{"--window-id", "0x1ffff00"},
         "",
         "orvfal: there is no window 0x1ffff00 on X display \"" + server_.Name() + "\"\n"},
        {{},
         "XSCREENSAVER_WINDOW=sixty",
         "orvfal: XSCREENSAVER_WINDOW: expected an X window id, decimal or 0x hexadecimal, not "
         "\"sixty\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        Start(c.args, c.env);
        EXPECT_EQ(WaitForExit(5000), 2);
        EXPECT_EQ(Said(), c.said);
    }
}

// The root window as the screen: sand where no other window covers it, and those windows kept.
TEST_F(HostedSaver, InTheRootWindow) {
    const Box other{150, 100, 100, 80};
    Window w = ClientWindow(other);
    Start({"--root"});
    Screenshot shot = ShotWhen([&](const Screenshot& s) {
        return SandIn(s, {0, 0, kWidth, kHeight});
    });
    EXPECT_TRUE(SandIn(shot, {0, 0, kWidth, kHeight})) << Said();
    EXPECT_EQ(CountIn(shot, other, kOlive), static_cast<size_t>(other.width * other.height))
        << "another client's window stays on top, unchanged";
    EXPECT_EQ(GrabByOthers(true), GrabSuccess);
    kill(pid_, SIGTERM);
    EXPECT_EQ(WaitForExit(5000), 3);
    XDestroyWindow(dpy_, w);
}

// Under a screen-saver daemon or a locker, --root means its window (as their savers have always
// taken it): the one XSCREENSAVER_WINDOW names, else the virtual root, which a window of theirs
// marks with the __SWM_VROOT property. The real root beneath stays untouched. Written as the
// daemon's own entries are, "orvfal --root" without the saver's switch runs the saver too:
// nobody could use the configuration dialog in the daemon's window.
TEST_F(HostedSaver, RootUnderADaemonIsItsWindow) {
    const Box box{60, 40, 200, 150};
    for (bool byEnvironment : {true, false}) {
        SCOPED_TRACE(byEnvironment ? "XSCREENSAVER_WINDOW" : "__SWM_VROOT");
        Window w = ClientWindow(box);
        if (!byEnvironment) {
            Atom vroot = XInternAtom(dpy_, "__SWM_VROOT", False);
            XChangeProperty(dpy_, w, vroot, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&w), 1);
            XSync(dpy_, False);
        }
        Screenshot before = Shot();
        if (byEnvironment)
            Launch({ORVFAL_BINARY, "--windows-dir", work_ + "/windows", "--root"},
                   "XSCREENSAVER_WINDOW=" + Hex(w));
        else
            Start({"--root"});
        Screenshot shot = ShotWhen([&](const Screenshot& s) { return SandIn(s, box); });
        ASSERT_TRUE(SandIn(shot, box)) << Said();
        EXPECT_EQ(ChangedOutside(before, shot, box), 0u) << "nothing drawn on the real root";
        kill(pid_, SIGTERM);
        EXPECT_EQ(WaitForExit(5000), 3);
        XDestroyWindow(dpy_, w);
        XSync(dpy_, False);
    }
}

// --pixel-size N: the sand in blocks of N x N real pixels, on the whole screen and hosted.
TEST_F(HostedSaver, LargerPixelsAreBlocksOfRealOnes) {
    const struct {
        int n;
        bool hosted;
        Box box;
    } cases[] = {{4, false, {0, 0, kWidth, kHeight}}, {2, true, {100, 80, 160, 120}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Window w = c.hosted ? ClientWindow(c.box) : 0;
        Screenshot before = Shot();
        std::vector<std::string> args = {"--pixel-size", std::to_string(c.n)};
        if (c.hosted)
            args.insert(args.end(), {"--window-id", Hex(w)});
        Start(args);
        Screenshot shot = ShotWhen([&](const Screenshot& s) { return SandIn(s, c.box); });
        ASSERT_TRUE(SandIn(shot, c.box)) << Said();
        size_t mixed = 0;
        for (int y = c.box.y; y < c.box.y + c.box.height; y += c.n)
            for (int x = c.box.x; x < c.box.x + c.box.width; x += c.n)
                for (int k = 0; k < c.n * c.n; ++k)
                    mixed += shot.At(x + k % c.n, y + k / c.n) != shot.At(x, y);
        EXPECT_EQ(mixed, 0u) << "every block one colour";
        EXPECT_EQ(ChangedOutside(before, shot, c.box), 0u);
        if (!c.hosted) {
            ASSERT_EQ(RunProgram({"xdotool", "key", "space"}, server_.Name()), 0);
            EXPECT_EQ(WaitForExit(5000), 0) << "input still ends the full-screen saver";
        } else {
            kill(pid_, SIGTERM);
            EXPECT_EQ(WaitForExit(5000), 3);
            XDestroyWindow(dpy_, w);
            XSync(dpy_, False);
        }
    }
}

// The preview: an ordinary window of the given size, titled with the module's description;
// closing it (as a window manager asks) ends the run with 0.
TEST_F(HostedSaver, PreviewEndsWithZeroWhenClosed) {
    Start({"--preview", "200x150"});
    Window preview = 0;
    for (int i = 0; i < 100 && !preview; ++i) {
        usleep(50000);
        preview = TopLevelNamed("Orv Grainfall");
    }
    ASSERT_NE(preview, 0u) << Said();
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(dpy_, preview, &a));
    EXPECT_EQ(a.width, 200);
    EXPECT_EQ(a.height, 150);
    EXPECT_FALSE(a.override_redirect) << "the window manager's to frame";
    Atom wmProtocols = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    Atom wmDelete = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    Atom* protocols = nullptr;
    int count = 0;
    ASSERT_TRUE(XGetWMProtocols(dpy_, preview, &protocols, &count));
    EXPECT_TRUE(count == 1 && protocols[0] == wmDelete);
    XFree(protocols);
    Screenshot shot = ShotWhen([&](const Screenshot& s) { return SandIn(s, {0, 0, 200, 150}); });
    EXPECT_TRUE(SandIn(shot, {0, 0, 200, 150}));

    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = preview;
    close.xclient.message_type = wmProtocols;
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(wmDelete);
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, preview, False, NoEventMask, &close);
    XSync(dpy_, False);
    EXPECT_EQ(WaitForExit(5000), 0);
    EXPECT_EQ(TopLevelNamed("Orv Grainfall"), 0u) << "the preview window is gone";
    EXPECT_EQ(Said(), "");
}

} // namespace
} // namespace x11test
