// The X11 display hosted in a window of another client, through the Display interface: the
// screen is that window, the program's windows are drawn in it, and a resize it cannot follow
// ends the run.
#include "platform/kernel/faults.h"
#include "tests/platform/display/x11/x11_fixture.h"

namespace x11test {
namespace {

class HostedDisplayTest : public X11DisplayTest {
  protected:
    // Opens the display under test hosted in a new window of the test's own.
    void OpenHosted(int width, int height, bool useShm = true) {
        host_ = OtherWindow(40, 30, width, height, 0x0000FF, true);
        platform::X11Options options;
        options.host = platform::X11Host::Window;
        options.window = host_;
        options.useShm = useShm;
        Open(options);
    }
    Window host_ = 0;
};

// A dialog of the program is drawn inside the host window at its place on the screen, with
// no X window of its own.
TEST_F(HostedDisplayTest, TheScreenIsTheWindowAndEveryProgramWindowIsDrawnInIt) {
    OpenHosted(100, 60);
    EXPECT_EQ(display_->ScreenWidth(), 100);
    EXPECT_EQ(display_->ScreenHeight(), 60);
    std::vector<uint32_t> pixels(100 * 60, 0x0000FF);
    platform::FrameBuffer screen{100, 60, 100, pixels.data()};
    display_->CaptureDesktop(screen);
    EXPECT_EQ(pixels[0], 0x0000FFu) << "the desktop is what the window showed";

    platform::HostWindowDesc dialog;
    dialog.id = 7;
    dialog.x = 10;
    dialog.y = 20;
    dialog.width = 30;
    dialog.height = 10;
    dialog.title = "dialog";
    CreateHost(dialog);
    ShowHost(7, true);
    for (int y = 20; y < 30; ++y)
        for (int x = 10; x < 40; ++x)
            pixels[y * 100 + x] = 0xFFFF00;
    platform::Damage damage;
    damage.rects.push_back({10, 20, 40, 30});
    display_->Present(screen, damage);
    Sync();

    Window root, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(other_, DefaultRootWindow(other_), &root, &parent, &children, &count);
    if (children)
        XFree(children);
    EXPECT_EQ(count, 1u) << "only the host window";
    Screenshot shot = Shot();
    EXPECT_EQ(shot.At(40 + 10, 30 + 20), 0xFFFF00u);
    EXPECT_EQ(shot.At(40 + 39, 30 + 29), 0xFFFF00u);
    EXPECT_EQ(shot.At(40 + 9, 30 + 20), 0x0000FFu);
    EXPECT_EQ(shot.At(40 + 40, 30 + 29), 0x0000FFu);
}

TEST_F(HostedDisplayTest, AResizeItCannotFollowEndsTheRun) {
    platform::ResetFaults();
    platform::FailNthCall("XCreateImage", 2); // the first makes the window's image
    OpenHosted(80, 60, /*useShm=*/false);
    testing::internal::CaptureStderr();
    XResizeWindow(other_, host_, 160, 120);
    XSync(other_, False);
    platform::InputEvent event;
    bool ended = WaitFor(
        [](const platform::InputEvent& e) { return e.kind == platform::InputKind::Terminate; },
        &event);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(host_));
    EXPECT_NE(said.find("X display \"" + server_.Name() +
                        "\": cannot follow the new size of window " + id +
                        ": cannot create an image of the X screen's format; the run ends\n"),
              std::string::npos)
        << said;
    platform::ResetFaults();
}

} // namespace
} // namespace x11test
