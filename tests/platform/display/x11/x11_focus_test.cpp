// The keyboard on a bare X server (no window manager, as in a kiosk or under a locker): the
// program's active window holds the X input focus, so keys reach it wherever the pointer is.
#include "tests/platform/display/x11/program_on_xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <unistd.h>

namespace x11test {
namespace {

class BareServerFocus : public ProgramOnXvfb {
  protected:
    void SetUp() override { MakeScratch("focus"); }

    // The X window titled `title` once it is mapped, within 5 s; 0 when none came.
    Window WaitForWindow(const std::string& title) {
        for (int i = 0; i < 100; ++i) {
            usleep(50000);
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count);
            Window found = 0;
            for (unsigned k = 0; k < count && !found; ++k) {
                char* name = nullptr;
                XWindowAttributes a;
                if (XFetchName(dpy_, children[k], &name) && name) {
                    if (title == name && XGetWindowAttributes(dpy_, children[k], &a) &&
                        a.map_state == IsViewable)
                        found = children[k];
                    XFree(name);
                }
            }
            if (children)
                XFree(children);
            if (found) {
                usleep(300000); // its first picture
                return found;
            }
        }
        return 0;
    }

    int Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all, server_.Name());
    }
};

// Typed text, Enter and Escape reach the active dialog with the pointer in a corner of the
// screen, away from it; the dialog's X window holds the focus.
TEST_F(BareServerFocus, KeysReachTheActiveWindowWithThePointerElsewhere) {
    const struct {
        std::vector<std::string> args;
        const char* title;
        std::vector<std::string> keys; // xdotool's arguments
        int status;
        std::string out;
    } cases[] = {
        // The Change Password template: the first edit has the focus, Enter is OK.
        {{"--show-dialog", "2000"},
         "Change Password",
         {"type", "--delay", "20", "sand5"},
         0,
         "edit 104: sand5\nedit 105: \nedit 106: \n"},
        // The configuration dialog: Escape is Cancel, which it ends with 1.
        {{"/c"}, "Orv Grainfall", {"key", "Escape"}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        StartServer(640, 480);
        ASSERT_FALSE(HasFatalFailure());
        XWarpPointer(dpy_, None, DefaultRootWindow(dpy_), 0, 0, 0, 0, 2, 2);
        XSync(dpy_, False);
        std::vector<std::string> argv = {ORVFAL_BINARY, "--windows-dir", work_ + "/windows"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Launch(argv);
        const Window dialog = WaitForWindow(c.title);
        ASSERT_NE(dialog, 0u) << Said();
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy_, &focus, &revert);
        EXPECT_EQ(focus, dialog) << "the dialog does not hold the X input focus";
        ASSERT_EQ(Xdotool(c.keys), 0);
        if (c.keys[0] == "type") {
            ASSERT_EQ(Xdotool({"key", "Return"}), 0);
        }
        EXPECT_EQ(WaitForExit(5000), c.status) << Said();
        EXPECT_EQ(Read("stdout"), c.out);
        StopAll();
    }
}

} // namespace
} // namespace x11test
