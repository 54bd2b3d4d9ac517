// The look of the help window, compared pixel for pixel with a checked-in picture: topic 1040
// of the shipped help file on a 640 x 480 screen. The picture is of the client area, all of which
// the help engine draws; the caption and frame are the window manager's.
//
// After a deliberate change of the look, regenerate the picture with
//   ORV_REGENERATE_GOLDENS=1 build/tests/platform/help/help_tests --gtest_filter='HelpGolden*'
// and look at it before committing it.
#include "tests/platform/help/help_fixture.h"

#include "platform/display/headless/png_files.h"
#include "platform/gdi/gdi_internal.h"

#include <cstring>

namespace {

// The window's client area, as the screen shows it.
platform::Picture CaptureClient(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&r, origin.x, origin.y);
    const platform::FrameBuffer& frame = platform::ScreenFrame();
    platform::Picture picture;
    picture.width = r.right - r.left;
    picture.height = r.bottom - r.top;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            picture.pixels.push_back(frame.pixels[(size_t)y * (size_t)frame.stride + (size_t)x]);
    return picture;
}

} // namespace

TEST_F(HelpTest, HelpGoldenSettingsTopic) {
    ASSERT_TRUE(WinHelp(0, ORV_BUILT_HELP_FILE, HELP_CONTEXT, 1040));
    Drain();
    session->Present();
    platform::Picture shown = CaptureClient(platform::help::HelpWindow());
    std::string path = std::string(ORV_GOLDEN_DIR) + "/help_window.png";
    std::string error;
    const char* regenerate = std::getenv("ORV_REGENERATE_GOLDENS");
    if (regenerate != nullptr && std::strcmp(regenerate, "1") == 0) {
        ASSERT_TRUE(platform::WritePng(path, shown.pixels.data(), shown.width, shown.height,
                                       shown.width, &error))
            << error;
    }
    platform::Picture golden;
    ASSERT_TRUE(platform::ReadPng(path, &golden, &error)) << error;
    ASSERT_EQ(golden.width, shown.width);
    ASSERT_EQ(golden.height, shown.height);
    int differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i)
        differing += golden.pixels[i] != shown.pixels[i];
    EXPECT_EQ(differing, 0) << "pixels differ from " << path;
}
