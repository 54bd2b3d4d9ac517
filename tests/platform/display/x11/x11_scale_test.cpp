// Magnified windows on a private Xvfb: the dialog preview of the Enter Password template shown
// N times larger (by --scale, or by the X server's resolution), about the centre the module
// gave it, its picture the module's in N x N blocks, and clicks made through the server at the
// magnified places of its buttons ending it as those buttons do.
#include "password/encoding.h"
#include "tests/platform/display/x11/program_on_xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace x11test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
// The template's window at one pixel to a pixel, and the middles of its buttons in it.
constexpr int kDialogWidth = 404, kDialogHeight = 138;
constexpr int kOkX = 358, kOkY = 41, kCancelX = 358, kCancelY = 69;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class ScaledDialog : public ProgramOnXvfb {
  protected:
    void SetUp() override { MakeScratch("scale"); }

    // A server with the options `extra`; `resources`, when given, is what its resource
    // database holds (as xrdb would set it) before the program connects.
    void StartServer(const std::vector<std::string>& extra, const std::string& resources) {
        ProgramOnXvfb::StartServer(kWidth, kHeight, extra);
        if (HasFatalFailure())
            return;
        if (!resources.empty()) {
            XChangeProperty(dpy_, DefaultRootWindow(dpy_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(resources.data()),
                            static_cast<int>(resources.size()));
            XSync(dpy_, False);
        }
    }

    void StartPreview(const std::vector<std::string>& args) {
        std::vector<std::string> all = {ORVFAL_BINARY, "--windows-dir", work_ + "/windows",
                                        "--show-dialog", "2001"};
        all.insert(all.end(), args.begin(), args.end());
        Launch(all);
    }

    // The dialog's X window once it is mapped and painted, within 5 s; with `untitled`, the
    // untitled one (a menu) instead.
    bool WaitForDialog(Geometry* g, bool untitled = false) {
        for (int i = 0; i < 100; ++i) {
            usleep(50000);
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
            bool found = false;
            for (unsigned k = 0; k < count && !found; ++k) {
                char* name = nullptr;
                XWindowAttributes a;
                const bool named = XFetchName(dpy_, children[k], &name) && name;
                const std::string title = named ? name : "";
                if (named)
                    XFree(name);
                found = (untitled ? title.empty() : title == "Enter Password") &&
                        XGetWindowAttributes(dpy_, children[k], &a) && a.map_state == IsViewable;
                if (found)
                    *g = {a.x, a.y, a.width, a.height};
            }
            if (children)
                XFree(children);
            if (found) {
                usleep(300000); // its first picture
                return true;
            }
        }
        return false;
    }

    // The topmost viewable window that is not `width` wide (the saver's is), within 5 s.
    bool WaitForTopmost(int width, Geometry* g) {
        for (int i = 0; i < 100; ++i) {
            usleep(50000);
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
            bool found = false;
            for (unsigned k = count; k-- > 0 && !found;) {
                XWindowAttributes a;
                found = XGetWindowAttributes(dpy_, children[k], &a) && a.map_state == IsViewable &&
                        a.width != width;
                if (found)
                    *g = {a.x, a.y, a.width, a.height};
            }
            if (children)
                XFree(children);
            if (found) {
                usleep(300000);
                return true;
            }
        }
        return false;
    }

    int Click(int x, int y) {
        return RunProgram(
            {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
            server_.Name());
    }

    // Where a window of w x h magnified `factor` times about the middle of the module's
    // window `module` is: centred on it, then moved onto the screen.
    static Geometry Expected(const Geometry& module, int factor, int width = kWidth,
                             int height = kHeight) {
        Geometry g{0, 0, module.width * factor, module.height * factor};
        g.x = std::clamp(module.x + module.width / 2 - g.width / 2, 0, width - g.width);
        g.y = std::clamp(module.y + module.height / 2 - g.height / 2, 0, height - g.height);
        return g;
    }
};

// The factor from the option or else the server's resolution, the window's size and place, and
// a click at the magnified place of a button doing what the button does (OK prints the edit).
TEST_F(ScaledDialog, MagnifiedWindowTakesClicksOnItsButtons) {
    const struct {
        std::vector<std::string> args, server;
        std::string resources;
        int factor;
        bool ok; // click OK after typing, else Cancel
    } cases[] = {
        {{"--scale", "1"}, {}, "", 1, false},
        {{"--scale", "1"}, {}, "", 1, true},
        {{"--scale", "2"}, {}, "", 2, false},
        {{"--scale", "2"}, {}, "", 2, true},
        {{"--scale", "3"}, {}, "", 3, false},
        {{}, {}, "", 1, false},                              // Xvfb's own 100 dpi
        {{}, {"-dpi", "192"}, "", 2, false},                 // the screen's millimetres
        {{}, {"-dpi", "300"}, "", 3, true},                  //
        {{}, {}, "Xft.dpi:\t192\n", 2, true},                // the desktop's resource
        {{}, {"-dpi", "192"}, "Xft.dpi:\t96\n", 1, false},   // which wins over millimetres
        {{"--scale", "1"}, {"-dpi", "192"}, "", 1, false},   // and the option over both
        {{"--scale", "2"}, {}, "Xft.dpi:\t288\n", 2, false}, //
    };
    Geometry module; // the dialog as the module placed it, from the first run
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        StartServer(c.server, c.resources);
        StartPreview(c.args);
        Geometry g;
        ASSERT_TRUE(WaitForDialog(&g)) << Read("stderr");
        if (i == 0) {
            module = g;
            EXPECT_EQ(g.width, kDialogWidth);
            EXPECT_EQ(g.height, kDialogHeight);
        }
        const Geometry want = Expected(module, c.factor);
        EXPECT_EQ(g.width, want.width);
        EXPECT_EQ(g.height, want.height);
        EXPECT_EQ(g.x, want.x);
        EXPECT_EQ(g.y, want.y);
        if (c.ok) {
            ASSERT_EQ(RunProgram({"xdotool", "type", "--delay", "20", "grain7"}, server_.Name()),
                      0);
        }
        const int f = c.factor;
        ASSERT_EQ(c.ok ? Click(g.x + kOkX * f + f / 2, g.y + kOkY * f + f / 2)
                       : Click(g.x + kCancelX * f + f / 2, g.y + kCancelY * f + f / 2),
                  0);
        EXPECT_EQ(WaitForExit(5000), 0) << Read("stderr");
        EXPECT_EQ(Read("stdout"), c.ok ? "edit 107: grain7\n" : "");
        StopAll();
    }
}

// A click where the button would be without magnifying misses it: the positions are mapped.
TEST_F(ScaledDialog, ClickAtTheUnmagnifiedPlaceMissesTheButton) {
    StartServer({}, "");
    StartPreview({"--scale", "2"});
    Geometry g;
    ASSERT_TRUE(WaitForDialog(&g)) << Read("stderr");
    ASSERT_EQ(Click(g.x + kCancelX, g.y + kCancelY), 0);
    EXPECT_EQ(WaitForExit(1000), -1) << "the click fell on the message text, not on Cancel";
    ASSERT_EQ(Click(g.x + kCancelX * 2, g.y + kCancelY * 2), 0);
    EXPECT_EQ(WaitForExit(5000), 0);
}

// A window owned by a magnified one (here the dialog's system menu) is magnified too and keeps
// its place relative to the owner's picture, not centred on its own.
TEST_F(ScaledDialog, OwnedWindowKeepsItsPlaceOnTheOwnersPicture) {
    Geometry dialog[2], menu[2];
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        StartServer({}, "");
        StartPreview({"--scale", std::to_string(n)});
        ASSERT_TRUE(WaitForDialog(&dialog[n - 1])) << Read("stderr");
        // The system-menu box at the caption's left.
        ASSERT_EQ(Click(dialog[n - 1].x + 8 * n, dialog[n - 1].y + 8 * n), 0);
        ASSERT_TRUE(WaitForDialog(&menu[n - 1], true)) << "no menu: " << Read("stderr");
        StopAll();
    }
    EXPECT_EQ(menu[1].width, menu[0].width * 2);
    EXPECT_EQ(menu[1].height, menu[0].height * 2);
    EXPECT_EQ(menu[1].x - dialog[1].x, (menu[0].x - dialog[0].x) * 2);
    EXPECT_EQ(menu[1].y - dialog[1].y, (menu[0].y - dialog[0].y) * 2);
}

// The magnified picture is the module's, each pixel a 2 x 2 block. The edit's caret blinks,
// so a caret's worth of pixels (2 x 20) may differ between the two runs.
TEST_F(ScaledDialog, MagnifiedPictureIsTheModulesInBlocks) {
    Screenshot shots[2];
    Geometry at[2];
    for (int n = 1; n <= 2; ++n) {
        StartServer({}, "");
        StartPreview({"--scale", std::to_string(n)});
        ASSERT_TRUE(WaitForDialog(&at[n - 1])) << Read("stderr");
        shots[n - 1] = Shot();
        StopAll();
    }
    ASSERT_EQ(at[1].width, at[0].width * 2);
    ASSERT_EQ(at[1].height, at[0].height * 2);
    size_t mixed = 0, differ = 0;
    for (int y = 0; y < at[0].height; ++y) {
        for (int x = 0; x < at[0].width; ++x) {
            const int bx = at[1].x + 2 * x, by = at[1].y + 2 * y;
            const uint32_t block = shots[1].At(bx, by);
            for (int k = 1; k < 4; ++k)
                mixed += shots[1].At(bx + k % 2, by + k / 2) != block;
            differ += block != shots[0].At(at[0].x + x, at[0].y + y);
        }
    }
    EXPECT_EQ(mixed, 0u) << "every block one colour";
    EXPECT_LE(differ, 40u) << "the picture is the module's";
}

// A magnified window dragged by its caption follows the pointer one to one (once clear of the
// screen's edges, which it is kept within), and its buttons are still where its picture shows
// them.
TEST_F(ScaledDialog, DraggedWindowFollowsThePointer) {
    StartServer({}, "");
    StartPreview({"--scale", "2"});
    Geometry g;
    ASSERT_TRUE(WaitForDialog(&g)) << Read("stderr");
    // The caption's spot 200 pixels in, dragged by (dx, dy) in steps; where the window is then.
    auto drag = [&](const Geometry& from, int dx, int dy, Geometry* to) {
        const int x = from.x + 200, y = from.y + 16;
        std::vector<std::string> args = {"xdotool",         "mousemove", std::to_string(x),
                                         std::to_string(y), "sleep",     "0.2",
                                         "mousedown",       "1"};
        for (int step = 1; step <= 5; ++step) {
            for (const std::string& a :
                 {std::string("sleep"), std::string("0.1"), std::string("mousemove"),
                  std::to_string(x + dx * step / 5), std::to_string(y + dy * step / 5)})
                args.push_back(a);
        }
        for (const char* a : {"sleep", "0.3", "mouseup", "1", "sleep", "0.3"})
            args.push_back(a);
        return RunProgram(args, server_.Name()) == 0 && WaitForDialog(to);
    };
    Geometry clear, moved;
    ASSERT_TRUE(drag(g, 300, 200, &clear)) << Read("stderr");
    ASSERT_GT(clear.x, 100);
    ASSERT_GT(clear.y, 100);
    ASSERT_TRUE(drag(clear, -90, 60, &moved)) << Read("stderr");
    EXPECT_EQ(moved.x, clear.x - 90);
    EXPECT_EQ(moved.y, clear.y + 60);
    EXPECT_EQ(moved.width, g.width);
    ASSERT_EQ(Click(moved.x + kCancelX * 2 + 1, moved.y + kCancelY * 2 + 1), 0);
    EXPECT_EQ(WaitForExit(5000), 0) << Read("stderr");
}

// Where the program puts a window and then moves it (the saver centres its Enter Password
// dialog on the screen), and where a window that does not fit magnified goes: each is centred
// where the program centres it, moved just enough to be on the screen, magnified less when it
// would not fit at all, and so covers its unmagnified place, which the saver's window below
// also shows.
TEST_F(ScaledDialog, MagnifiedWindowIsCentredOnItsPlaceAndOnTheScreen) {
    const struct {
        const char* what;
        int width, height;
        bool saver;      // the password-protected saver, else the configuration dialog
        const char* key; // pressed once the saver or the dialog is up; the window it brings
        int factor;      // what the window is magnified at --scale 2
    } cases[] = {
        {"Enter Password on a large screen", 1920, 1200, true, "space", 2},
        {"Enter Password on a small screen", 1024, 768, true, "space", 2},
        {"the configuration dialog, too high for twice its size", 1024, 768, false, nullptr, 1},
        {"the configuration dialog on a large screen", 1920, 1200, false, nullptr, 2},
        {"Change Password, owned by the magnified dialog", 1920, 1200, false, "alt+a", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Geometry at[2];
        for (int n = 1; n <= 2; ++n) {
            ProgramOnXvfb::StartServer(c.width, c.height);
            ASSERT_FALSE(HasFatalFailure());
            char password[] = "dune";
            EncodePassword(password);
            std::ofstream(work_ + "/windows/control.ini")
                << "[ScreenSaver.Orv Grainfall]\nEraseBackground=1\nPWProtected=1\n"
                << "[]\nPassword=" << password << "\n";
            Launch({ORVFAL_BINARY, "--windows-dir", work_ + "/windows", "--scale",
                    std::to_string(n), c.saver ? "/s" : "/c"});
            if (c.saver) {
                usleep(1500000); // the saver up, and past its first moments
            } else if (c.key) {
                Geometry dialog;
                ASSERT_TRUE(WaitForTopmost(c.width, &dialog)) << Read("stderr");
            }
            if (c.key) {
                ASSERT_EQ(RunProgram({"xdotool", "key", c.key}, server_.Name()), 0);
                usleep(500000);
            }
            ASSERT_TRUE(WaitForTopmost(c.width, &at[n - 1])) << Read("stderr");
            StopAll();
        }
        const Geometry want = Expected(at[0], c.factor, c.width, c.height);
        EXPECT_EQ(at[1].width, want.width);
        EXPECT_EQ(at[1].height, want.height);
        EXPECT_EQ(at[1].x, want.x);
        EXPECT_EQ(at[1].y, want.y);
        // On the screen, over the whole of its unmagnified place.
        EXPECT_GE(at[1].x, 0);
        EXPECT_GE(at[1].y, 0);
        EXPECT_LE(at[1].x + at[1].width, c.width);
        EXPECT_LE(at[1].y + at[1].height, c.height);
        EXPECT_LE(at[1].x, at[0].x);
        EXPECT_LE(at[1].y, at[0].y);
        EXPECT_GE(at[1].x + at[1].width, at[0].x + at[0].width);
        EXPECT_GE(at[1].y + at[1].height, at[0].y + at[0].height);
    }
}

} // namespace
} // namespace x11test
