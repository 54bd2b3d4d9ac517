// What the X screen shows: presented pixels through every presentation method, exposures,
// the desktop capture, and how the host windows are stacked and described to the server.
#include "tests/platform/display/x11/x11_fixture.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/user/window_system.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <random>
#include <win16.h>

namespace x11test {
namespace {

using platform::Damage;
using platform::FrameBuffer;
using platform::X11Options;
using platform::X11Present;

uint32_t Pattern(int x, int y) {
    return (static_cast<uint32_t>(x * 3 & 0xFF) << 16) |
           (static_cast<uint32_t>(y * 5 & 0xFF) << 8) | static_cast<uint32_t>((x ^ y) & 0xFF);
}

// A program-side screen with a stride wider than the picture, as the window system may have.
platform::Point16 At(int x, int y) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

struct TestScreen {
    static constexpr int kStride = kScreenWidth + 7;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t{kStride} * kScreenHeight, 0);
    FrameBuffer View() { return FrameBuffer{kScreenWidth, kScreenHeight, kStride, pixels.data()}; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * kStride + x]; }
    // A colour that changes from pixel to pixel, so that a pixel shown out of place shows.
    void FillWithPattern() {
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                At(x, y) = Pattern(x, y);
    }
};

// The first few differences between what the screen shows and what was expected.
std::string Differences(const Screenshot& shot, TestScreen& expected) {
    std::string text;
    int count = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (shot.At(x, y) != expected.At(x, y) && count++ < 5) {
                char line[96];
                snprintf(line, sizeof line, "(%d,%d) shows %06x, expected %06x; ", x, y,
                         shot.At(x, y), expected.At(x, y));
                text += line;
            }
        }
    }
    if (count > 5)
        text += std::to_string(count) + " differences in all";
    return text;
}

X11Options With(X11Present present, bool shm) {
    X11Options options;
    options.present = present;
    options.useShm = shm;
    return options;
}

struct Method {
    const char* name;
    X11Options options;
};

void PrintTo(const Method& method, std::ostream* os) {
    *os << method.name;
}

class PresentTest : public X11DisplayTest, public ::testing::WithParamInterface<Method> {};

TEST_P(PresentTest, ShowsExactlyWhatWasPresentedAboveOtherWindows) {
    Open(GetParam().options);
    OtherWindow(0, 0, kScreenWidth, kScreenHeight, 0xFF0000, false);
    ShowSaver();
    TestScreen screen;
    Damage damage;

    // A whole picture as one rectangle.
    screen.FillWithPattern();
    damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
    display_->Present(screen.View(), damage);
    Screenshot shot = Shot();
    ASSERT_EQ(shot.width, kScreenWidth);
    EXPECT_EQ(Differences(shot, screen), "") << "after the whole picture";

    // Scattered pixels in a few colours (the sand's case), as GDI records them: each pixel in
    // the group of its colour in the over layer, many also in an under-layer group with the
    // colour they had first; plus a rectangle partly off the screen.
    std::mt19937 random(7);
    const uint32_t colours[] = {0x00FF00, 0xFFFF00, 0x0000FF};
    damage.Clear();
    damage.groups.resize(6);
    damage.groupCount = 6;
    for (int c = 0; c < 3; ++c) {
        damage.groups[c] = {colours[c], platform::PointLayer::Under, {}};
        damage.groups[3 + c] = {colours[c], platform::PointLayer::Over, {}};
    }
    std::vector<int> last(size_t{kScreenWidth} * kScreenHeight, -1);
    for (int i = 0; i < 3000; ++i) {
        int x = static_cast<int>(random() % kScreenWidth),
            y = static_cast<int>(random() % kScreenHeight);
        if (last[static_cast<size_t>(y) * kScreenWidth + x] >= 0)
            continue; // once each: GDI would have rewritten it
        last[static_cast<size_t>(y) * kScreenWidth + x] = i % 3;
        screen.At(x, y) = colours[i % 3];
        damage.groups[3 + i % 3].points.push_back(At(x, y));
        if (i % 4 == 0)
            damage.groups[(i + 1) % 3].points.push_back(At(x, y)); // restored, then drawn
    }
    for (int y = 200; y < kScreenHeight; ++y)
        for (int x = 300; x < kScreenWidth; ++x)
            screen.At(x, y) = 0x808080;
    damage.rects.push_back({300, 200, kScreenWidth + 50, kScreenHeight + 50});
    display_->Present(screen.View(), damage);
    EXPECT_EQ(Differences(Shot(), screen), "") << "after scattered pixels in three colours";

    // Rewritten points, many pixels more than once, take the screen's colours.
    damage.Clear();
    for (int i = 0; i < 3000; ++i) {
        int x = static_cast<int>(random() % 64), y = static_cast<int>(random() % 64);
        screen.At(x, y) = colours[i % 3];
        damage.rewritten.push_back(At(x, y));
    }
    display_->Present(screen.View(), damage);
    EXPECT_EQ(Differences(Shot(), screen), "") << "after rewritten points";

    // Rewritten points in many colours: more than colour batches are worth.
    damage.Clear();
    for (int i = 0; i < 500; ++i) {
        int x = static_cast<int>(random() % kScreenWidth),
            y = static_cast<int>(random() % kScreenHeight);
        screen.At(x, y) = static_cast<uint32_t>(i * 0x010305) & 0xFFFFFF;
        damage.rewritten.push_back(At(x, y));
    }
    display_->Present(screen.View(), damage);
    EXPECT_EQ(Differences(Shot(), screen), "") << "after scattered pixels in 500 colours";
}

TEST_P(PresentTest, SendsOnlyTheDamageUnlessPresentingWholeFrames) {
    Open(GetParam().options);
    ShowSaver();
    TestScreen screen;
    Damage damage;
    damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
    display_->Present(screen.View(), damage); // all black
    // Two pixels change; only the first is named in the damage.
    screen.At(10, 10) = 0xFFFFFF;
    screen.At(200, 100) = 0xFFFFFF;
    damage.Clear();
    damage.rewritten.push_back(At(10, 10));
    display_->Present(screen.View(), damage);
    Screenshot shot = Shot();
    EXPECT_EQ(shot.At(10, 10), 0xFFFFFFu);
    bool whole = GetParam().options.present == X11Present::Whole;
    EXPECT_EQ(shot.At(200, 100), whole ? 0xFFFFFFu : 0u);
}

INSTANTIATE_TEST_SUITE_P(Methods, PresentTest,
                         ::testing::Values(Method{"PointsShm", With(X11Present::Points, true)},
                                           Method{"WholeShm", With(X11Present::Whole, true)},
                                           Method{"PointsPlain", With(X11Present::Points, false)},
                                           Method{"WholePlain", With(X11Present::Whole, false)}),
                         [](const ::testing::TestParamInfo<Method>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(X11DisplayTest, FallsBackToPlainImagesWhenTheServerRefusesSharedMemory) {
    display_.reset();
    platform::ResetFaults();
    platform::FailNthCall("XShmAttach", 1);
    Open(With(X11Present::Points, true));
    EXPECT_EQ(platform::CallCount("XShmAttach"), 1u);
    ShowSaver();
    TestScreen screen;
    screen.FillWithPattern();
    Damage damage;
    damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
    display_->Present(screen.View(), damage);
    damage.Clear();
    for (int i = 0; i < 300; ++i) {
        int x = (i * 31) % kScreenWidth, y = (i * 17) % kScreenHeight;
        screen.At(x, y) = 0xFFFFFF;
        damage.rewritten.push_back(At(x, y));
    }
    display_->Present(screen.View(), damage);
    EXPECT_EQ(Differences(Shot(), screen), "");
}

// A frame the display lends is shared with the server: areas of it, and rewritten points in
// too many colours, show exactly as drawn. Without shared memory there is none to lend.
TEST_F(X11DisplayTest, LendsAFrameWhoseAreasShowAsDrawn) {
    uint32_t* lent = display_->LendFrame(kScreenWidth, kScreenHeight);
    ASSERT_NE(lent, nullptr);
    const FrameBuffer view{kScreenWidth, kScreenHeight, kScreenWidth, lent};
    TestScreen expected;
    auto put = [&](int x, int y, uint32_t colour) {
        lent[static_cast<size_t>(y) * kScreenWidth + x] = expected.At(x, y) = colour;
    };
    ShowSaver();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            put(x, y, Pattern(x, y));
    Damage damage;
    damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
    display_->Present(view, damage);
    damage.Clear();
    for (int y = 10; y < 30; ++y)
        for (int x = 5; x < 60; ++x)
            put(x, y, 0x123456);
    damage.rects.push_back({5, 10, 60, 30});
    display_->Present(view, damage);
    EXPECT_EQ(Differences(Shot(), expected), "") << "an area";
    damage.Clear();
    for (int i = 0; i < 3000; ++i) { // more colours than points pay off for: one area
        int x = (i * 37) % kScreenWidth, y = (i * 53) % kScreenHeight;
        put(x, y, static_cast<uint32_t>(i * 0x010307) & 0xFFFFFF);
        damage.rewritten.push_back(At(x, y));
    }
    display_->Present(view, damage);
    EXPECT_EQ(Differences(Shot(), expected), "") << "rewritten points";

    display_.reset();
    platform::ResetFaults();
    platform::FailNthCall("XShmAttach", 2); // the strip's segment is attached, the frame's not
    Open(X11Options{});
    EXPECT_EQ(display_->LendFrame(kScreenWidth, kScreenHeight), nullptr);
    EXPECT_EQ(platform::CallCount("XShmAttach"), 2u);
    Open(With(X11Present::Points, false));
    EXPECT_EQ(display_->LendFrame(kScreenWidth, kScreenHeight), nullptr);
}

// The display asks for its frame to be lent once Presents in a row send large areas, not for
// one alone nor for scattered pixels; the window system then moves the screen into it, pixels
// and all, and gives it back when it stops, before the display can go.
TEST_F(X11DisplayTest, TheScreenMovesIntoALentFrameWhenAreasGoOutEveryPresent) {
    platform::StartWindowSystem(display_.get());
    WNDCLASS plain{};
    plain.lpfnWndProc = DefWindowProc;
    plain.lpszClassName = "Plain";
    ASSERT_NE(RegisterClass(&plain), 0);
    HWND window = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth,
                               kScreenHeight, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    HDC dc = GetDC(0);
    const uint32_t* own = platform::ScreenFrame().pixels;
    auto fill = [&](DWORD rop) {
        PatBlt(dc, 0, 0, kScreenWidth, kScreenHeight, rop);
        platform::PresentScreen();
    };
    fill(WHITENESS);
    for (int i = 0; i < 5; ++i) {
        SetPixel(dc, (int16_t)(i * 7), 4, RGB(255, 0, 0));
        platform::PresentScreen();
    }
    fill(BLACKNESS);
    fill(WHITENESS);
    EXPECT_FALSE(display_->WantsFrameLent()) << "two large Presents";
    EXPECT_EQ(platform::ScreenFrame().pixels, own);
    SetPixel(dc, 3, 4, RGB(0, 0, 255));
    fill(PATCOPY); // the third: the white brush's pattern leaves the blue pixel
    PatBlt(dc, 10, 10, kScreenWidth / 2, kScreenHeight / 2, BLACKNESS);
    SetPixel(dc, 3, 5, RGB(0, 255, 0));
    EXPECT_TRUE(display_->WantsFrameLent());
    platform::PresentScreen();
    EXPECT_NE(platform::ScreenFrame().pixels, own) << "moved into the lent frame";
    EXPECT_FALSE(display_->WantsFrameLent()) << "lent once";
    EXPECT_EQ(GetPixel(dc, 3, 5), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 0));
    EXPECT_EQ(Shot().At(3, 5), 0x00FF00u);
    EXPECT_EQ(Shot().At(20, 20), 0u);
    ReleaseDC(0, dc);
    DestroyWindow(window);
    platform::StopWindowSystem();
    EXPECT_EQ(platform::ScreenFrame().pixels, nullptr);
    display_.reset();
}

TEST_F(X11DisplayTest, OpeningFailsWhenNoImageOfTheScreensFormatCanBeMade) {
    display_.reset();
    platform::ResetFaults();
    platform::FailNthCall("XCreateImage", 1);
    std::string error;
    X11Options plain = With(X11Present::Points, false);
    plain.faults = platform::ShouldFail;
    auto display = platform::CreateX11Display(server_.Name().c_str(), plain, &error);
    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(error, "cannot create an image of the X screen's format");
    EXPECT_EQ(platform::CallCount("XCreateImage"), 1u);
    // The failed attempt left nothing behind: the next one opens.
    display = platform::CreateX11Display(server_.Name().c_str(), plain, &error);
    EXPECT_NE(display, nullptr) << error;
}

class SixteenBitScreen : public X11DisplayTest {
  protected:
    int Depth() const override { return 16; }
};

// The nearest of `levels` + 1 steps, as a 16-bit screen keeps a channel, read back to 8 bits.
uint32_t Quantized(uint32_t rgb) {
    auto channel = [](uint32_t v, uint32_t levels) {
        uint32_t level = (v * levels + 127) / 255;
        return (level * 255 + levels / 2) / levels;
    };
    return (channel(rgb >> 16 & 0xFF, 31) << 16) | (channel(rgb >> 8 & 0xFF, 63) << 8) |
           channel(rgb & 0xFF, 31);
}

TEST_F(SixteenBitScreen, ShowsTheNearestColoursThroughEveryMethod) {
    for (X11Present present : {X11Present::Points, X11Present::Whole}) {
        SCOPED_TRACE(static_cast<int>(present));
        Open(With(present, true));
        ShowSaver();
        TestScreen screen, expected;
        screen.FillWithPattern();
        Damage damage;
        damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
        display_->Present(screen.View(), damage);
        damage.Clear();
        for (int i = 0; i < 400; ++i) {
            int x = (i * 37) % kScreenWidth, y = (i * 53) % kScreenHeight;
            screen.At(x, y) = i % 2 ? 0x808080 : 0x336699;
            damage.rewritten.push_back(At(x, y));
        }
        display_->Present(screen.View(), damage);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                expected.At(x, y) = Quantized(screen.At(x, y));
        EXPECT_EQ(Differences(Shot(), expected), "");
        DestroyHost(1);
    }
}

// Images go through a strip of a few rows: large areas, the area of rewritten points in many
// colours, exposures and desktop captures come out whole, with and without shared memory.
TEST_F(X11DisplayTest, AreasGoThroughAStripOfAFewRows) {
    for (bool shm : {true, false}) {
        SCOPED_TRACE(shm);
        X11Options options = With(X11Present::Points, shm);
        options.stripBytes = 7 * 4 * kScreenWidth; // seven rows
        Window root = DefaultRootWindow(other_);
        XSetWindowBackground(other_, root, 0x204060);
        XClearWindow(other_, root);
        Window other = OtherWindow(13, 11, 50, 40, 0x00FF00, false);
        Open(options);
        TestScreen desktop;
        FrameBuffer desktopView = desktop.View();
        display_->CaptureDesktop(desktopView);
        EXPECT_EQ(desktop.At(0, kScreenHeight - 1), 0x204060u);
        EXPECT_EQ(desktop.At(20, 50), 0x00FF00u);
        EXPECT_EQ(desktop.At(20, 51), 0x204060u);
        ShowSaver();
        EXPECT_EQ(Differences(Shot(), desktop), "") << "before the first Present";
        TestScreen screen;
        screen.FillWithPattern();
        Damage damage;
        damage.rects.push_back({3, 2, kScreenWidth - 5, kScreenHeight - 1});
        display_->Present(screen.View(), damage);
        damage.Clear();
        for (int i = 0; i < 3000; ++i) { // more than the colours points pay off for
            int x = (i * 37) % kScreenWidth, y = (i * 53) % kScreenHeight;
            screen.At(x, y) = static_cast<uint32_t>(i * 0x010307) & 0xFFFFFF;
            damage.rewritten.push_back(At(x, y));
        }
        for (int x = 0; x < kScreenWidth; ++x)
            screen.At(x, 0) = screen.At(x, kScreenHeight - 1) = 0x0000FF;
        damage.rects.push_back({0, 0, kScreenWidth, 1});
        damage.rects.push_back({0, kScreenHeight - 1, kScreenWidth, kScreenHeight});
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < kScreenHeight; ++y)
                screen.At(x, y) = 0x0000FF;
        damage.rects.push_back({0, 0, 3, kScreenHeight});
        for (int x = kScreenWidth - 5; x < kScreenWidth; ++x)
            for (int y = 0; y < kScreenHeight; ++y)
                screen.At(x, y) = 0x0000FF;
        damage.rects.push_back({kScreenWidth - 5, 0, kScreenWidth, kScreenHeight});
        display_->Present(screen.View(), damage);
        EXPECT_EQ(Differences(Shot(), screen), "");
        Window cover = OtherWindow(50, 40, 100, 80, 0x0000FF, true);
        XUnmapWindow(other_, cover);
        XSync(other_, False);
        platform::InputEvent event;
        display_->WaitForInput(display_->Now() + 300, &event); // handles the exposure
        EXPECT_EQ(Differences(Shot(), screen), "") << "after an exposure";
        display_.reset();
        XDestroyWindow(other_, other);
        XSync(other_, False);
    }
}

TEST_F(X11DisplayTest, ExposedPartsAreRepaintedFromTheLastPresent) {
    ShowSaver();
    TestScreen screen;
    screen.FillWithPattern();
    Damage damage;
    damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
    display_->Present(screen.View(), damage);
    // Then scattered pixels, some of them where the other window will cover them.
    damage.Clear();
    for (int i = 0; i < 200; ++i) {
        int x = 40 + (i * 7) % 120, y = 30 + (i * 11) % 100;
        screen.At(x, y) = i % 2 ? 0xFF00FF : 0x00FFFF;
        damage.rewritten.push_back(At(x, y));
    }
    display_->Present(screen.View(), damage);

    Window cover = OtherWindow(50, 40, 100, 80, 0x00FF00, true);
    EXPECT_EQ(Shot().At(60, 50), 0x00FF00u);
    XUnmapWindow(other_, cover);
    XSync(other_, False);
    platform::InputEvent event;
    display_->WaitForInput(display_->Now() + 300, &event); // handles the exposure
    EXPECT_EQ(Differences(Shot(), screen), "");
}

TEST_F(X11DisplayTest, CapturesTheDesktopAsItWasBeforeTheFirstWindow) {
    Window root = DefaultRootWindow(other_);
    XSetWindowBackground(other_, root, 0x123456);
    XClearWindow(other_, root);
    OtherWindow(10, 10, 20, 20, 0x0000FF, false);

    TestScreen desktop;
    FrameBuffer view = desktop.View();
    display_->CaptureDesktop(view);
    EXPECT_EQ(desktop.At(0, 0), 0x123456u);
    EXPECT_EQ(desktop.At(15, 15), 0x0000FFu);
    EXPECT_EQ(desktop.At(kScreenWidth - 1, kScreenHeight - 1), 0x123456u);

    // Until the program presents, its window shows the desktop it covers.
    ShowSaver();
    Screenshot shot = Shot();
    EXPECT_EQ(shot.At(0, 0), 0x123456u);
    EXPECT_EQ(shot.At(15, 15), 0x0000FFu);

    // Later captures still give the desktop, not the program's own picture.
    TestScreen black;
    Damage damage;
    damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
    display_->Present(black.View(), damage);
    TestScreen again;
    FrameBuffer againView = again.View();
    display_->CaptureDesktop(againView);
    EXPECT_EQ(again.At(15, 15), 0x0000FFu);
    EXPECT_EQ(Shot().At(15, 15), 0u);
}

// The program's windows as the test's connection sees them, bottom to top, by title.
std::vector<std::string> StackedTitles(::Display* dpy) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::vector<std::string> titles;
    XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        char* name = nullptr;
        if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
            XFetchName(dpy, children[i], &name) && name) {
            titles.push_back(name);
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return titles;
}

Window WindowTitled(::Display* dpy, const std::string& title) {
    Window root, parent, *children = nullptr, found = 0;
    unsigned count = 0;
    XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(dpy, children[i], &name) && name) {
            if (title == name)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

TEST_F(X11DisplayTest, SystemModalWindowsStayAboveTheSaver) {
    platform::HostWindowDesc dialog;
    dialog.id = 2;
    dialog.x = 40;
    dialog.y = 30;
    dialog.width = 120;
    dialog.height = 60;
    dialog.systemModal = true;
    dialog.owner = 1;
    dialog.title = "password";
    platform::HostWindowDesc plain = dialog;
    plain.id = 3;
    plain.systemModal = false;
    plain.title = "plain";

    ShowSaver(1);
    CreateHost(dialog);
    ShowHost(2, true);
    CreateHost(plain);
    ShowHost(3, true);
    Sync();
    EXPECT_EQ(StackedTitles(other_), (std::vector<std::string>{"saver", "plain", "password"}));
    RaiseHost(1);
    Sync();
    EXPECT_EQ(StackedTitles(other_), (std::vector<std::string>{"plain", "saver", "password"}));
    ShowHost(2, false);
    Sync();
    EXPECT_EQ(StackedTitles(other_), (std::vector<std::string>{"plain", "saver"}));
}

TEST_F(X11DisplayTest, DescribesEachKindOfWindowToTheServer) {
    platform::HostWindowDesc owned;
    owned.id = 5;
    owned.x = 11;
    owned.y = 22;
    owned.width = 100;
    owned.height = 50;
    owned.owner = 1;
    owned.title = "owned";
    platform::HostWindowDesc alone = owned;
    alone.id = 6;
    alone.owner = 0;
    alone.title = "alone";
    ShowSaver(1);
    CreateHost(owned);
    ShowHost(5, true);
    CreateHost(alone);
    ShowHost(6, true);
    Sync();

    Window saver = WindowTitled(other_, "saver");
    Window dialog = WindowTitled(other_, "owned");
    Window managed = WindowTitled(other_, "alone");
    ASSERT_NE(saver, 0u);
    ASSERT_NE(dialog, 0u);
    ASSERT_NE(managed, 0u);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(other_, saver, &a));
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.width, kScreenWidth);
    EXPECT_EQ(a.height, kScreenHeight);

    // A window of the saver stays in the program's hands like the saver itself, so that no
    // window manager stacks it beneath the saver.
    ASSERT_TRUE(XGetWindowAttributes(other_, dialog, &a));
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.x, 11);
    EXPECT_EQ(a.y, 22);
    EXPECT_EQ(a.width, 100);
    Window transientFor = 0;
    EXPECT_TRUE(XGetTransientForHint(other_, dialog, &transientFor));
    EXPECT_EQ(transientFor, saver);

    // Other windows are managed, without the window manager's decoration: Motif hints with
    // decorations given and none wanted.
    ASSERT_TRUE(XGetWindowAttributes(other_, managed, &a));
    EXPECT_FALSE(a.override_redirect);
    Atom motif = XInternAtom(other_, "_MOTIF_WM_HINTS", False);
    Atom type;
    int format;
    unsigned long items = 0, after;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(other_, managed, motif, 0, 5, False, AnyPropertyType, &type,
                                 &format, &items, &after, &data),
              Success);
    ASSERT_EQ(items, 5u);
    const long* hints = reinterpret_cast<const long*>(data);
    EXPECT_EQ(hints[0] & 2, 2);
    EXPECT_EQ(hints[2], 0);
    XFree(data);

    MoveHost(5, 30, 40, 60, 70);
    Sync();
    ASSERT_TRUE(XGetWindowAttributes(other_, dialog, &a));
    EXPECT_EQ(a.x, 30);
    EXPECT_EQ(a.y, 40);
    EXPECT_EQ(a.width, 60);
    EXPECT_EQ(a.height, 70);
    // Present finds the new place in the same record: the moved window shows the screen
    // where it now is, not where it was.
    TestScreen screen;
    TestScreen expected;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            screen.At(x, y) = expected.At(x, y) = Pattern(x, y);
    Damage damage;
    damage.rects.push_back({0, 0, kScreenWidth, kScreenHeight});
    display_->Present(screen.View(), damage);
    EXPECT_EQ(Differences(Shot(), expected), "");

    DestroyHost(5);
    Sync();
    EXPECT_EQ(WindowTitled(other_, "owned"), 0u);
}

} // namespace
} // namespace x11test
