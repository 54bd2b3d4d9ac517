// Invalid regions, WM_PAINT and WM_ERASEBKGND, window DCs clipped to what shows, save bits.
#include "tests/platform/user/user_fixture.h"

#include "platform/kernel/faults.h"
#include "platform/user/user_state.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0;

class PaintingTest : public UserTest {
  protected:
    // Assumes rows of 640 pixels, while the copy made in SetUp uses the frame's stride, so the two
    // must agree.
    uint32_t Desktop(int x, int y) { return desktop[(size_t)y * 640 + (size_t)x]; }
    void SetUp() override {
        UserTest::SetUp();
        // Taken before any test window exists, so this is the picture that must come back when
        // windows go away.
        const platform::FrameBuffer& f = platform::ScreenFrame();
        desktop.assign(f.pixels, f.pixels + (size_t)f.stride * (size_t)f.height);
    }
    // Copies the frame in the same layout as desktop, so that whole screens can be compared with
    // ==.
    std::vector<uint32_t> Screen() const {
        const platform::FrameBuffer& f = platform::ScreenFrame();
        return {f.pixels, f.pixels + (size_t)f.stride * (size_t)f.height};
    }
    std::vector<uint32_t> desktop;
};

TEST_F(PaintingTest, AShownWindowIsErasedWithItsClassBrushAndPaintedOnce) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 10, 10, 100, 50);
    EXPECT_TRUE(Got(w, WM_ERASEBKGND));
    // The window is 100 by 50 at 10,10, so its last pixel is 109,59 and 110,60 is just outside.
    // The erase is checked before Drain, as it happens while the window is shown.
    EXPECT_EQ(Pixel(10, 10), kWhite);
    EXPECT_EQ(Pixel(109, 59), kWhite);
    EXPECT_EQ(Pixel(110, 60), Desktop(110, 60));
    Drain();
    EXPECT_EQ(Count(w, WM_PAINT), 1) << "DefWindowProc's WM_PAINT validates";
}

TEST_F(PaintingTest, ARefusedEraseLeavesTheScreenAndSetsFErase) {
    HWND w = 0;
    bool fErase = false;
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (m == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            // BeginPaint reports an erase as still to be done when the window procedure answered
            // WM_ERASEBKGND with 0.
            fErase = ps.fErase;
            EndPaint(h, &ps);
        }
    };
    // The erase is sent while Make is still running, before w is known, so the answers must be
    // keyed by the expected handle. The assertion after Make stops the test if that handle
    // differs.
    answers[{0x0020, WM_ERASEBKGND}] = 0; // the first window's handle
    answers[{0x0020, WM_PAINT}] = 0;
    w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    ASSERT_EQ(w, 0x0020);
    Drain();
    EXPECT_TRUE(fErase);
    EXPECT_EQ(Pixel(320, 240), Desktop(320, 240)) << "the desktop still shows";
}

TEST_F(PaintingTest, InvalidateRectAndBeginPaint) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    Drain();
    Forget();
    // Right and bottom are exclusive: the rectangle covers x 10 to 29 and y 20 to 39. Hence 29,39
    // must turn black below while 30,40 and 9,20 stay white.
    RECT r{10, 20, 30, 40};
    InvalidateRect(w, &r, FALSE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_TRUE(EqualRect(&u, &r));
    PAINTSTRUCT ps{};
    bool painted = false;
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (m == WM_PAINT) {
            HDC dc = BeginPaint(h, &ps);
            // Fills the whole client area on purpose, so that only the clipping can keep the black
            // inside r.
            PatBlt(dc, 0, 0, 200, 100, BLACKNESS); // clipped to the update region
            EndPaint(h, &ps);
            painted = true;
        }
    };
    answers[{w, WM_PAINT}] = 0;
    Drain();
    ASSERT_TRUE(painted);
    EXPECT_FALSE(Got(w, WM_ERASEBKGND)) << "invalidated without erase";
    EXPECT_TRUE(EqualRect(&ps.rcPaint, &r));
    EXPECT_EQ(Pixel(10, 20), kBlack);
    EXPECT_EQ(Pixel(29, 39), kBlack);
    EXPECT_EQ(Pixel(30, 40), kWhite);
    EXPECT_EQ(Pixel(9, 20), kWhite);
    // BeginPaint has emptied the update region, so there is nothing left to report.
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

TEST_F(PaintingTest, WindowDCsDrawOnlyWhereTheWindowShows) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND above = Make(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, below);
    ASSERT_NE(child, 0);
    Drain();
    HDC dc = GetDC(below);
    ASSERT_NE(dc, 0);
    PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
    // The window above overlaps this one from 50,50 to 99,99. The points 49,99 and 99,49 lie just
    // outside that overlap, and the child covers 10 to 29 both ways.
    struct Case {
        int x, y;
        bool black;
    } cases[] = {
        {0, 0, true},     {49, 99, true}, {99, 49, true}, {60, 60, false}, // under the window above
        {15, 15, false},                                                   // the child
        {100, 10, false},                                                  // outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pixel(c.x, c.y) == kBlack, c.black) << c.x << "," << c.y;
    }
    // Moving the window above away opens the rest to the DC it still holds.
    MoveWindow(above, 300, 300, 100, 100, TRUE);
    // The DC is not fetched again, so its clipping must follow the window's visible area as other
    // windows move.
    PatBlt(dc, 0, 0, 100, 100, BLACKNESS);
    EXPECT_EQ(Pixel(60, 60), kBlack);
    ShowWindow(below, SW_HIDE);
    PatBlt(dc, 0, 0, 100, 100, WHITENESS);
    EXPECT_EQ(Pixel(60, 60), Desktop(60, 60)) << "a hidden window draws nothing";
    EXPECT_EQ(ReleaseDC(below, dc), 1);
    // The DC was already given back, so a second release reports 0.
    EXPECT_EQ(ReleaseDC(below, dc), 0);
}

TEST_F(PaintingTest, GetDCFaultsAndTheWholeScreenDC) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // The fault counts calls from the start, so one more than the count so far means the very next
    // GetDC. Only that call fails, and the one after it succeeds.
    platform::FailNthCall("GetDC", platform::CallCount("GetDC") + 1);
    EXPECT_EQ(GetDC(w), 0);
    HDC dc = GetDC(w);
    EXPECT_NE(dc, 0);
    ReleaseDC(w, dc);
    HDC screen = GetDC(0);
    ASSERT_NE(screen, 0);
    // The DC for window 0 is not clipped by windows: 50,50 lies inside w and 600,400 on the bare
    // desktop, and both turn black.
    PatBlt(screen, 0, 0, 640, 480, BLACKNESS);
    EXPECT_EQ(Pixel(50, 50), kBlack);
    EXPECT_EQ(Pixel(600, 400), kBlack);
    EXPECT_EQ(ReleaseDC(0, screen), 1);
}

TEST_F(PaintingTest, UncoveredWindowsRepaintAndTheDesktopComesBack) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND above = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    Drain();
    HDC dc = GetDC(above);
    // Black differs from the class brush, so any pixel the window above left behind would show.
    // After it goes, 150,150 belongs to the window below and 250,250 to the desktop.
    PatBlt(dc, 0, 0, 200, 200, BLACKNESS);
    ReleaseDC(above, dc);
    Forget();
    DestroyWindow(above);
    EXPECT_EQ(Pixel(150, 150), kWhite) << "the window below erased what it got back";
    EXPECT_EQ(Pixel(250, 250), Desktop(250, 250)) << "the desktop's own picture";
    // The erase came with DestroyWindow, but WM_PAINT waits for the queue to be emptied.
    Drain();
    EXPECT_EQ(Count(below, WM_PAINT), 1);
}

TEST_F(PaintingTest, SaveBitsGiveBackThePixelsBeneath) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    Drain();
    HDC dc = GetDC(below);
    PatBlt(dc, 0, 0, 200, 200, BLACKNESS); // something the window below would not repaint
    ReleaseDC(below, dc);
    HWND saver = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST, "RecorderSave");
    Drain();
    EXPECT_EQ(Pixel(50, 50), kWhite);
    Forget();
    DestroyWindow(saver);
    // A repaint would have given the white of the class brush, so black can only come from the
    // saved bits. For the same reason no paint or erase may reach the window below.
    EXPECT_EQ(Pixel(50, 50), kBlack) << "the saved pixels, not a repaint";
    EXPECT_EQ(Pixel(300, 300), Desktop(300, 300));
    Drain();
    EXPECT_FALSE(Got(below, WM_PAINT));
    EXPECT_FALSE(Got(below, WM_ERASEBKGND));
}

// The saver's case: the first window on an untouched screen has the desktop's own picture
// beneath it, so no bits are copied, and every pixel of the desktop comes back.
TEST_F(PaintingTest, SaveBitsOnAnUntouchedScreenAreTheDesktop) {
    HWND saver = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST, "RecorderSave");
    Drain();
    EXPECT_TRUE(platform::user::Find(saver)->savedPixels.empty());
    // Shows that the saver did cover the desktop; otherwise the comparison after its end would
    // prove nothing.
    EXPECT_EQ(Pixel(320, 240), kWhite);
    DestroyWindow(saver);
    EXPECT_EQ(Screen(), desktop);
}

// Once a DC could have drawn on the screen, the bits beneath are copied: what it drew comes
// back with the rest.
TEST_F(PaintingTest, SaveBitsKeepWhatWasDrawnOnTheDesktop) {
    HDC screen = GetDC(0);
    // The last pixel of the 640 by 480 screen, so a copy that stops one row or column short would
    // lose it.
    SetPixel(screen, 639, 479, RGB(1, 2, 3));
    ReleaseDC(0, screen);
    std::vector<uint32_t> beneath = Screen();
    // Had the pixel not changed, this test would only repeat the untouched case.
    ASSERT_NE(beneath, desktop);
    HWND saver = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST, "RecorderSave");
    Drain();
    EXPECT_EQ(Pixel(639, 479), kWhite);
    DestroyWindow(saver);
    EXPECT_EQ(Screen(), beneath);
}

TEST_F(PaintingTest, SaveBitsGoStaleWhenTheWindowBeneathChanges) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    Drain();
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0, WS_EX_TOPMOST, "RecorderSave");
    Drain();
    // The window below changes while it is covered, so the bits saved under the popup no longer
    // match what it should show.
    InvalidateRect(below, nullptr, TRUE);
    Forget();
    DestroyWindow(popup);
    Drain();
    EXPECT_TRUE(Got(below, WM_PAINT)) << "the window below repaints instead";
    // The popup reached to 299 but the window below only to 199, so this point returns to the
    // desktop.
    EXPECT_EQ(Pixel(250, 250), Desktop(250, 250));
}

// A window beneath goes where the one with saved bits covers it (help quitting under a
// dialog): what it showed there does not come back when that one goes too, as it did while
// only the uncovered part of the window that went counted.
TEST_F(PaintingTest, SaveBitsGoStaleWhenAWindowBeneathThemGoes) {
    Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND middle = Make(WS_POPUP | WS_VISIBLE, 100, 50, 200, 200);
    Drain();
    HDC dc = GetDC(middle);
    PatBlt(dc, 0, 0, 200, 200, BLACKNESS);
    ReleaseDC(middle, dc);
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 150, 100, 100, 200, 0, 0, "RecorderSave");
    Drain();
    DestroyWindow(middle);
    Drain();
    DestroyWindow(popup);
    Drain();
    EXPECT_EQ(Pixel(175, 150), kWhite) << "the window beneath, not the one that went";
    EXPECT_EQ(Pixel(225, 150), Desktop(225, 150));
    EXPECT_EQ(Pixel(125, 75), kWhite);
}

// A window raised has yet to paint what it now shows when one it owns, saving the bits beneath
// it, comes up over that (a dialog opened by a click on its owner): it paints clipped by that
// one, so the saved bits never held its picture, which must come back when that one goes.
TEST_F(PaintingTest, SaveBitsOverAPendingPaintGoStale) {
    HWND raised = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    Make(WS_POPUP | WS_VISIBLE, 100, 0, 200, 200);
    onMessage = [&](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (hwnd != raised || message != WM_PAINT)
            return;
        HDC dc = GetDC(hwnd);
        PatBlt(dc, 0, 0, 200, 200, BLACKNESS); // its picture, painted only on WM_PAINT
        ReleaseDC(hwnd, dc);
    };
    Drain();
    ASSERT_EQ(Pixel(50, 50), kBlack);
    SetActiveWindow(raised);
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 150, 50, 100, 100, raised, 0, "RecorderSave");
    Drain();
    EXPECT_EQ(Pixel(120, 100), kBlack) << "the raised window painted what it shows";
    DestroyWindow(popup);
    Drain();
    EXPECT_EQ(Pixel(175, 100), kBlack) << "its picture, not what the saved bits held";
    EXPECT_EQ(Pixel(275, 100), kWhite);
}

TEST_F(PaintingTest, StaleSaveBitsStillShowWhereTheWindowBeneathPaintsNothing) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    Drain();
    // Set only after the first Drain, so the window was erased to white once. From here on it
    // claims to have erased but draws nothing, and the black below stays until something else
    // covers it.
    answers[{below, WM_ERASEBKGND}] = 1; // erases nothing, as the saver over the desktop
    HDC dc = GetDC(below);
    PatBlt(dc, 0, 0, 200, 200, BLACKNESS);
    ReleaseDC(below, dc);
    HWND popup = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0, WS_EX_TOPMOST, "RecorderSave");
    Drain();
    InvalidateRect(below, nullptr, TRUE);
    Forget();
    DestroyWindow(popup);
    Drain();
    EXPECT_TRUE(Got(below, WM_PAINT)) << "stale bits: the window below is asked to repaint";
    // The popup had painted this point white and the window below draws nothing over it, so the
    // stale bits must be put back before the repaint is asked for.
    EXPECT_EQ(Pixel(50, 50), kBlack) << "what it showed, not the popup that went";
    EXPECT_EQ(Pixel(250, 250), Desktop(250, 250));
}

TEST_F(PaintingTest, OwnDCClassesKeepOneDC) {
    WNDCLASS wc{};
    // With CS_OWNDC the DC belongs to the window for its whole life: ReleaseDC still reports 1 but
    // does not give it up, so the next GetDC returns the same handle.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Proc;
    wc.hInstance = session->Instance();
    wc.lpszClassName = "OwnDC";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, "OwnDC");
    HDC a = GetDC(w);
    EXPECT_EQ(ReleaseDC(w, a), 1);
    EXPECT_EQ(GetDC(w), a);
}

} // namespace
