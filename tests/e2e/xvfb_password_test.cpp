// A password-protected saver on a private Xvfb, typed at with xdotool: a wrong password, then the
// right one. The dialogs are drawn above the saver, the saver keeps its keyboard and pointer
// grabs the whole time, and the pointer shows over the dialog.
#include "password/encoding.h"
#include "tests/platform/display/x11/program_on_xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// An xid of 0 means no window, which is what WaitForWindows returns when it gives up.
struct Rect {
    Window xid = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

class PasswordOnX11 : public x11test::ProgramOnXvfb {
  protected:
    void SetUp() override {
        StartServer(kWidth, kHeight);
        MakeScratch("password");
    }

    void WriteSettings(const char* password) {
        // EncodePassword works in place, so it gets a writable copy that includes the terminating
        // zero.
        std::vector<char> encoded(password, password + strlen(password) + 1);
        EncodePassword(encoded.data());
        std::ofstream ini(work_ + "/windows/control.ini", std::ios::binary);
        // Color1=65280 is 0x00FF00, the green that the test later counts as sand. The other three
        // densities are 0, so no other sand colour is asked for.
        ini << "[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nColor1=65280\n"
            << "Density2=0\nDensity3=0\nDensity4=0\nEraseBackground=1\nPWProtected=1\n"
            << "[]\nPassword=" << encoded.data() << "\n";
    }

    // Untouched since long ago, as between runs: a read of it may be trusted until it changes.
    void DateSettingsBack() {
        const timespec old[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (work_ + "/windows/control.ini").c_str(), old, 0), 0);
    }

    // `prefix` runs the saver (another user, say).
    bool StartSaver(const std::vector<std::string>& prefix = {}) {
        std::vector<std::string> argv = prefix;
        for (const char* a : {ORVFAL_BINARY, "--windows-dir"})
            argv.push_back(a);
        argv.push_back(work_ + "/windows");
        argv.push_back("/s");
        Launch(argv);
        for (int i = 0; i < 200; ++i) {
            if (Viewable().size() == 1 && Viewable()[0].width == kWidth)
                return true;
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            usleep(25000);
        }
        return false;
    }

    // The viewable top-level windows, bottom first.
    std::vector<Rect> Viewable() {
        std::vector<Rect> found;
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        // The server lists children in stacking order from the bottom up, which is why
        // WaitForWindows can take the last entry as the topmost.
        XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable)
                found.push_back({children[i], a.x, a.y, a.width, a.height});
        }
        if (children)
            XFree(children);
        return found;
    }

    // Waits until `n` windows are viewable; the topmost one.
    Rect WaitForWindows(size_t n) {
        for (int i = 0; i < 200; ++i) {
            std::vector<Rect> shown = Viewable();
            if (shown.size() == n)
                return shown.back();
            usleep(25000);
        }
        ADD_FAILURE() << "not " << n << " windows";
        return {};
    }

    void XdoTool(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but
        // continues.
        ASSERT_EQ(x11test::RunProgram(argv, server_.Name()), 0);
    }

    // Whether another client can take the keyboard or the pointer now.
    void ExpectGrabbedBySaver(const char* when) {
        Window rootWindow = DefaultRootWindow(dpy_);
        // The test's own connection tries both grabs. The server answers AlreadyGrabbed only when
        // another client holds the device.
        int keyboard =
            XGrabKeyboard(dpy_, rootWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        int pointer = XGrabPointer(dpy_, rootWindow, False, ButtonPressMask, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime);
        // If a grab did succeed, it is given back so that later input is not diverted to the test.
        // For a client that holds no grab, these calls do nothing. XSync makes sure the server has
        // handled them before the test goes on.
        XUngrabKeyboard(dpy_, CurrentTime);
        XUngrabPointer(dpy_, CurrentTime);
        XSync(dpy_, False);
        EXPECT_EQ(keyboard, AlreadyGrabbed) << when;
        EXPECT_EQ(pointer, AlreadyGrabbed) << when;
    }

    // This connection as a hostile client: takes one of the saver's windows away.
    enum class Attack { Unmap, Destroy, Move, Reparent, Cover };
    void Take(Window xid, Attack attack) {
        switch (attack) {
        case Attack::Unmap: XUnmapWindow(dpy_, xid); break;
        case Attack::Destroy: XDestroyWindow(dpy_, xid); break;
        case Attack::Move: XMoveResizeWindow(dpy_, xid, 100, 100, 20, 20); break;
        case Attack::Reparent: {
            // Into a window that is never mapped: as good as unmapped.
            hideout_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
            XReparentWindow(dpy_, xid, hideout_, 0, 0);
            break;
        }
        case Attack::Cover: {
            XSetWindowAttributes a = {};
            a.override_redirect = True;
            a.background_pixel = 0xFF0000;
            cover_ = XCreateWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, kWidth, kHeight, 0,
                                   CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel, &a);
            XMapRaised(dpy_, cover_);
            break;
        }
        }
        XSync(dpy_, False);
    }

    // Waits until the saver's windows are shown again as `before` (bottom first) had them, with
    // nothing of this client's above them; then ends the cover.
    bool WaitForRestored(const std::vector<Rect>& before) {
        bool restored = false;
        for (int i = 0; i < 200 && !restored; ++i, usleep(10000)) {
            std::vector<Rect> now = Viewable();
            if (!now.empty() && now.front().xid == cover_)
                now.erase(now.begin());
            restored = now.size() == before.size();
            for (size_t k = 0; restored && k < now.size(); ++k)
                restored = now[k].width == before[k].width && now[k].height == before[k].height &&
                           now[k].xid != cover_;
        }
        for (Window* mine : {&cover_, &hideout_}) {
            if (*mine)
                XDestroyWindow(dpy_, *mine);
            *mine = 0;
        }
        XSync(dpy_, False);
        usleep(100000); // the grabs are taken right after the window is back
        return restored;
    }

    // Each attack on the topmost window, and the saver's answer to it.
    void AttackTheTopmost(const char* which) {
        const std::pair<Attack, const char*> attacks[] = {
            {Attack::Unmap, "unmapped"}, {Attack::Destroy, "destroyed"}, {Attack::Move, "moved"},
            {Attack::Reparent, "put"},   {Attack::Cover, "covered"},
        };
        for (const auto& [attack, name] : attacks) {
            std::string when = std::string(which) + " " + name;
            std::vector<Rect> before = Viewable();
            ASSERT_FALSE(before.empty());
            const size_t said = Said().size();
            Take(before.back().xid, attack);
            EXPECT_TRUE(WaitForRestored(before)) << when << ": not shown again";
            ExpectGrabbedBySaver(when.c_str());
            EXPECT_NE(Said().find(std::string("another client ") + name, said), std::string::npos)
                << when << ": " << Said();
        }
    }

    Window cover_ = 0, hideout_ = 0;
};

int CountOf(const x11test::Screenshot& shot, uint32_t rgb) {
    int n = 0;
    for (uint32_t p : shot.pixels)
        n += p == rgb ? 1 : 0;
    return n;
}

TEST_F(PasswordOnX11, AWrongThenTheRightPassword) {
    WriteSettings("grain");
    ASSERT_TRUE(StartSaver());
    usleep(500000);
    ExpectGrabbedBySaver("before any input");
    Window saver = Viewable()[0].xid;

    XdoTool({"key", "space"});
    Rect dialog = WaitForWindows(2);
    ASSERT_NE(dialog.xid, saver) << "the dialog is not above the saver";
    EXPECT_NEAR(dialog.x, (kWidth - dialog.width) / 2, 1);
    EXPECT_NEAR(dialog.y, (kHeight - dialog.height) / 2, 1);
    ExpectGrabbedBySaver("while the Enter Password dialog is up");
    // Drawn, not only mapped: its face covers most of its rectangle.
    int face = 0;
    for (int i = 0; i < 40 && face < dialog.width * dialog.height / 3; ++i, usleep(25000)) {
        x11test::Screenshot shot = Shot();
        face = 0;
        for (int y = dialog.y; y < dialog.y + dialog.height; ++y)
            for (int x = dialog.x; x < dialog.x + dialog.width; ++x)
                face += shot.At(x, y) == 0xFFFFFF ? 1 : 0; // the window colour
    }
    EXPECT_GT(face, dialog.width * dialog.height / 3) << "the dialog is not drawn above the saver";
    XWarpPointer(dpy_, None, DefaultRootWindow(dpy_), 0, 0, 0, 0, dialog.x + dialog.width / 2,
                 dialog.y + dialog.height - 4);
    XSync(dpy_, False);
    usleep(200000);
    EXPECT_TRUE(x11test::CursorVisible(dpy_)) << "no pointer over the dialog";

    XdoTool({"type", "--delay", "30", "grit"});
    XdoTool({"key", "Return"});
    Rect incorrect = WaitForWindows(3);
    EXPECT_NE(incorrect.xid, dialog.xid);
    ExpectGrabbedBySaver("while the Incorrect Password dialog is up");
    XdoTool({"key", "Return"});
    WaitForWindows(1);
    ExpectGrabbedBySaver("after the refusal");
    usleep(300000);
    x11test::Screenshot first = Shot();
    usleep(300000);
    x11test::Screenshot second = Shot();
    EXPECT_GT(CountOf(second, 0x00FF00), 200) << "no sand";
    EXPECT_NE(first.pixels, second.pixels) << "the sand does not move again";
    EXPECT_EQ(WaitForExit(0), -1) << "the saver ended on a wrong password";

    XdoTool({"key", "space"});
    WaitForWindows(2);
    XdoTool({"type", "--delay", "30", "grain"});
    XdoTool({"key", "Return"});
    EXPECT_EQ(WaitForExit(5000), 0);
}

// Another client unmaps, destroys, moves, hides in a window of its own or covers the saver's
// window, then the dialogs': each comes back above everything at once, with the grabs, so that
// the attacker cannot grab; the sand runs on, input still reaches the saver and only the right
// password ends it.
TEST_F(PasswordOnX11, TheWindowsComeBackWhenAnotherClientTakesThemAway) {
    WriteSettings("grain");
    ASSERT_TRUE(StartSaver());
    usleep(300000);
    AttackTheTopmost("the saver");
    x11test::Screenshot shot = Shot();
    EXPECT_GT(CountOf(shot, 0x00FF00), 200) << "no sand after the attacks";
    EXPECT_EQ(CountOf(shot, 0xFF0000), 0) << "the cover shows";

    XdoTool({"key", "space"});
    WaitForWindows(2);
    AttackTheTopmost("the Enter Password dialog");
    XdoTool({"type", "--delay", "30", "grit"});
    XdoTool({"key", "Return"});
    WaitForWindows(3);
    AttackTheTopmost("the Incorrect Password dialog");
    XdoTool({"key", "Return"});
    WaitForWindows(1);
    EXPECT_EQ(WaitForExit(0), -1) << "the saver ended on a wrong password";

    XdoTool({"key", "space"});
    WaitForWindows(2);
    XdoTool({"type", "--delay", "30", "grain"});
    XdoTool({"key", "Return"});
    EXPECT_EQ(WaitForExit(5000), 0) << Said();
}

// The settings taken away while a protected saver runs: the next key still asks, and only the
// right password ends it.
TEST_F(PasswordOnX11, SettingsThatCanNoLongerBeReadKeepThePassword) {
    struct Case {
        const char* name;
        const char* how; // a shell command on the file
        bool otherUser;  // a user who cannot read a file without permission
    };
    const Case cases[] = {
        {"moved away", "mv control.ini control.away", false},
        {"no permission", "chmod 000 control.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings("grain");
        DateSettingsBack();
        std::vector<std::string> prefix;
        if (c.otherUser && geteuid() == 0) {
            ASSERT_EQ(std::system(("chown -R 65534:65534 '" + work_ + "'").c_str()), 0);
            prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        ASSERT_TRUE(StartSaver(prefix)) << Said();
        usleep(300000);
        ASSERT_EQ(std::system(("cd '" + work_ + "/windows' && " + c.how).c_str()), 0);
        XdoTool({"key", "space"});
        WaitForWindows(2);
        EXPECT_EQ(WaitForExit(0), -1) << "the key ended the saver unasked";
        EXPECT_NE(Said().find("control.ini cannot be read"), std::string::npos) << Said();
        XdoTool({"type", "--delay", "30", "grain"});
        XdoTool({"key", "Return"});
        EXPECT_EQ(WaitForExit(5000), 0) << Said();
        ASSERT_EQ(std::system(("rm -rf '" + work_ + "/windows'/*").c_str()), 0);
    }
}

} // namespace
