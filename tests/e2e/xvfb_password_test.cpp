// A password-protected saver on a private Xvfb, typed at with xdotool: a wrong password, then the
// right one. The dialogs are drawn above the saver, the saver keeps its keyboard and pointer
// grabs the whole time, and the pointer shows over the dialog.
#include "password/encoding.h"
#include "tests/platform/display/x11/program_on_xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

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
        std::vector<char> encoded(password, password + strlen(password) + 1);
        EncodePassword(encoded.data());
        std::ofstream ini(work_ + "/windows/control.ini", std::ios::binary);
        ini << "[ScreenSaver.Orv Grainfall]\nDensity1=25\nSpeed1=5\nColor1=65280\n"
            << "Density2=0\nDensity3=0\nDensity4=0\nEraseBackground=1\nPWProtected=1\n"
            << "[]\nPassword=" << encoded.data() << "\n";
    }

    bool StartSaver() {
        Launch({ORVFAL_BINARY, "--windows-dir", work_ + "/windows", "/s"});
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
        ASSERT_EQ(x11test::RunProgram(argv, server_.Name()), 0);
    }

    // Whether another client can take the keyboard or the pointer now.
    void ExpectGrabbedBySaver(const char* when) {
        Window rootWindow = DefaultRootWindow(dpy_);
        int keyboard =
            XGrabKeyboard(dpy_, rootWindow, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        int pointer = XGrabPointer(dpy_, rootWindow, False, ButtonPressMask, GrabModeAsync,
                                   GrabModeAsync, None, None, CurrentTime);
        XUngrabKeyboard(dpy_, CurrentTime);
        XUngrabPointer(dpy_, CurrentTime);
        XSync(dpy_, False);
        EXPECT_EQ(keyboard, AlreadyGrabbed) << when;
        EXPECT_EQ(pointer, AlreadyGrabbed) << when;
    }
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
                face += shot.At(x, y) == 0xC0C0C0 ? 1 : 0;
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

} // namespace
