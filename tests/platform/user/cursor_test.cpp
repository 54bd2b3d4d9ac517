// The cursor's display count, its shape, its position and WM_SETCURSOR.
#include "tests/platform/user/user_fixture.h"

using platform::InputKind;

namespace {

class CursorTest : public UserTest {};

// The pointer shows while the count is 0 or more, so two hides need two shows: -1, -2, -1, 0. The
// shape is a separate condition, tested once the count is back at 0.
TEST_F(CursorTest, ThePointerHidesWhileTheCountIsNegativeOrTheShapeIsNone) {
    EXPECT_TRUE(display().PointerVisible());
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(display().PointerVisible());
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_FALSE(display().PointerVisible());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(display().PointerVisible());
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    ASSERT_NE(arrow, 0);
    // SetCursor returns the shape it replaces, which shows that the arrow was the one in use from
    // the start.
    EXPECT_EQ(SetCursor(0), arrow);
    EXPECT_FALSE(display().PointerVisible());
    EXPECT_EQ(SetCursor(arrow), 0);
    EXPECT_TRUE(display().PointerVisible());
}

TEST_F(CursorTest, SetCursorPosIsClippedToTheScreen) {
    // On a screen of 640 by 480 the last position is 639, 479, and each axis is clipped by itself:
    // 1000, 5 becomes 639, 5.
    struct Case {
        int x, y, wantX, wantY;
    } cases[] = {
        {10, 20, 10, 20},  {640, 480, 639, 479}, {-1, -1, 0, 0},
        {1000, 5, 639, 5}, {638, 478, 638, 478},
    };
    for (const Case& c : cases) {
        SetCursorPos((int16_t)c.x, (int16_t)c.y);
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.wantY) << c.x << "," << c.y;
        int hx, hy;
        // The display's own pointer has to move along with the position the API reports.
        display().GetPointer(&hx, &hy);
        EXPECT_EQ(hx, c.wantX);
        EXPECT_EQ(hy, c.wantY);
    }
}

TEST_F(CursorTest, MovingTheCursorIsAMouseMovement) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    Drain();
    // Drops what creating the window recorded, so that only the movement is counted.
    Forget();
    SetCursorPos(100, 100);
    Drain();
    ASSERT_EQ(Count(w, WM_MOUSEMOVE), 1);
    for (const Seen& s : seen)
        if (s.message == WM_MOUSEMOVE) {
            EXPECT_EQ(s.lParam, MAKELPARAM(100, 100));
        }
}

TEST_F(CursorTest, MouseInputAsksTheWindowForItsCursor) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    Drain();
    Forget();
    // The window answers the question by removing the shape, which the last check sees as a hidden
    // pointer.
    onMessage = [](HWND, UINT m, WPARAM, LPARAM) {
        if (m == WM_SETCURSOR)
            SetCursor(0);
    };
    Mouse(InputKind::MouseMove, 30, 40);
    Drain();
    std::vector<UINT> m = Messages(w);
    auto setCursor = std::find(m.begin(), m.end(), WM_SETCURSOR);
    auto move = std::find(m.begin(), m.end(), WM_MOUSEMOVE);
    ASSERT_NE(setCursor, m.end());
    EXPECT_LT(setCursor, move);
    for (const Seen& s : seen)
        if (s.message == WM_SETCURSOR) {
            EXPECT_EQ(s.wParam, w);
            // The low word tells which part of the window was hit, the high word which mouse
            // message led to the question.
            EXPECT_EQ(LOWORD(s.lParam), HTCLIENT);
            EXPECT_EQ(HIWORD(s.lParam), WM_MOUSEMOVE);
        }
    EXPECT_FALSE(display().PointerVisible());
}

} // namespace
