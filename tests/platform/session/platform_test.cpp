// Platforms in one process: each has its own windows, classes, GDI objects, screen, faults and
// clock; the one made current is the one the API works on; a new one starts from nothing.
#include "harness/headless_session.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/session/platform.h"

#include <gtest/gtest.h>
#include <win16.h>

#include <memory>
#include <string>

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A class named `className` and a visible top-level window of it titled `title`, on the
// current platform, with a brush of `colour`.
struct Things {
    HWND window = 0;
    HBRUSH brush = 0;
};
Things Make(HINSTANCE instance, const char* className, const char* title, COLORREF colour) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    EXPECT_NE(RegisterClass(&wc), 0);
    Things t;
    t.window = CreateWindowEx(0, className, title, WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, 0, 0,
                              instance, nullptr);
    t.brush = CreateSolidBrush(colour);
    return t;
}

std::string TitleOf(HWND hwnd) {
    char text[32] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

uint32_t ScreenPixel(int x, int y) {
    const platform::FrameBuffer& f = platform::ScreenFrame();
    return f.pixels[(size_t)y * f.stride + x];
}

TEST(Platforms, TwoAliveKeepTheirOwnWindowsObjectsAndScreens) {
    auto a = std::make_unique<platform::HeadlessSession>();
    Things inA = Make(a->Instance(), "ClassOfA", "window of A", RGB(1, 2, 3));
    ASSERT_NE(inA.window, 0);
    platform::FailNthCall("SetTimer", 1);

    auto b = std::make_unique<platform::HeadlessSession>();
    EXPECT_TRUE(b->Platform().IsCurrent());
    WNDCLASS info{};
    EXPECT_FALSE(GetClassInfo(b->Instance(), "ClassOfA", &info)) << "A's class is not B's";
    EXPECT_FALSE(IsWindow(inA.window)) << "B has no windows yet";
    EXPECT_EQ(GetObject(inA.brush, 0, nullptr), 0) << "A's brush is not B's";
    EXPECT_EQ(platform::CallCount("SetTimer"), 0u) << "A's armed fault is not B's";
    Things inB = Make(b->Instance(), "ClassOfB", "window of B", RGB(4, 5, 6));
    ASSERT_NE(inB.window, 0);
    // Each platform numbers its own handles: B's first window and brush may take A's numbers.
    EXPECT_EQ(TitleOf(inB.window), "window of B");
    LOGBRUSH brush{};
    ASSERT_EQ(GetObject(inB.brush, sizeof brush, &brush), (int16_t)sizeof brush);
    EXPECT_EQ(brush.lbColor, RGB(4, 5, 6));

    // A single pixel drawn on B's screen stays on B's, even when A becomes current before it
    // was written out.
    HDC dc = GetDC(inB.window);
    SetPixel(dc, 3, 4, RGB(255, 0, 0));
    a->Platform().MakeCurrent();
    EXPECT_EQ(TitleOf(inA.window), "window of A") << "the same number, A's window";
    ASSERT_EQ(GetObject(inA.brush, sizeof brush, &brush), (int16_t)sizeof brush);
    EXPECT_EQ(brush.lbColor, RGB(1, 2, 3));
    EXPECT_EQ(SetTimer(inA.window, 1, 10, nullptr), 0u) << "A's fault is still armed";
    EXPECT_NE(ScreenPixel(13, 14), 0x00FF0000u);

    b->Platform().MakeCurrent();
    ReleaseDC(inB.window, dc);
    EXPECT_EQ(ScreenPixel(13, 14), 0x00FF0000u);

    // Ending A, not current, leaves B current and whole.
    a.reset();
    EXPECT_TRUE(b->Platform().IsCurrent());
    EXPECT_EQ(TitleOf(inB.window), "window of B");
    EXPECT_TRUE(IsWindow(inB.window));
}

TEST(Platforms, ANewOneStartsFromNothing) {
    HWND first = 0;
    DWORD ticks = 0;
    {
        platform::HeadlessSession session;
        Things t = Make(session.Instance(), "Plain", "first", RGB(1, 1, 1));
        first = t.window;
        platform::FailFromCall("GetDC", 1);
        session.Display().QueueInput(5000, platform::InputEvent{});
        EXPECT_EQ(session.RunMessageLoop(), 0) << "ends when the script runs out";
        ticks = GetTickCount();
        EXPECT_GT(ticks, 0u);
    }
    EXPECT_EQ(platform::Platform::Current(), nullptr);

    platform::HeadlessSession session;
    EXPECT_EQ(platform::CallCount("GetDC"), 0u);
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_FALSE(IsWindow(first));
    WNDCLASS info{};
    EXPECT_FALSE(GetClassInfo(session.Instance(), "Plain", &info));
    Things t = Make(session.Instance(), "Plain", "second", RGB(1, 1, 1));
    EXPECT_EQ(t.window, first) << "handles are numbered from the start again";
    EXPECT_NE(GetDC(t.window), 0);
}

TEST(PlatformsDeathTest, TheApiWithNoPlatformStopsAndSaysWhy) {
    EXPECT_DEATH(GetTickCount(), "the API was called with no platform");
    EXPECT_DEATH(CreateSolidBrush(0), "the API was called with no platform");
}

TEST(Platforms, EndingTheCurrentOneGoesBackToTheOneMadeBefore) {
    platform::Platform outer;
    {
        platform::Platform inner;
        EXPECT_TRUE(inner.IsCurrent());
        {
            platform::Platform innermost;
            inner.MakeCurrent();
        }
        EXPECT_TRUE(inner.IsCurrent()) << "ending one not current changes nothing";
    }
    EXPECT_TRUE(outer.IsCurrent());
}

} // namespace
