// Windows that show what lies beneath them (WS_EX_TRANSPARENT, as group boxes are), and owned
// popups that stay above an owner in a higher band (a combo box's list over a system-modal
// dialog or the topmost saver).
#include "tests/platform/user/user_fixture.h"

using platform::InputKind;

namespace {

class TransparentAndOwnedTest : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
        // Created first, so above the control it surrounds.
        frame = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, parent, WS_EX_TRANSPARENT);
        inside = Make(WS_CHILD | WS_VISIBLE, 30, 30, 40, 40, parent);
        Drain();
        Forget();
    }
    HWND parent = 0, frame = 0, inside = 0;
};

TEST_F(TransparentAndOwnedTest, WhatLiesBeneathATransparentWindowShowsAndTakesTheMouse) {
    HDC dc = GetDC(inside);
    RECT rc{0, 0, 40, 40};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &rc, red);
    DeleteObject(red);
    ReleaseDC(inside, dc);
    EXPECT_EQ(Pixel(50, 50), 0xFF0000u) << "the transparent window above must not clip it";
    POINT p{50, 50};
    EXPECT_EQ(WindowFromPoint(p), inside);
    Mouse(InputKind::ButtonDown, 50, 50);
    Mouse(InputKind::ButtonUp, 50, 50);
    Drain();
    EXPECT_TRUE(Got(inside, WM_LBUTTONDOWN));
    EXPECT_FALSE(Got(frame, WM_LBUTTONDOWN));
}

TEST_F(TransparentAndOwnedTest, ATransparentWindowRepaintsAfterWhatRepaintsBeneathIt) {
    for (HWND beneath : {inside, parent}) {
        Forget();
        InvalidateRect(beneath, nullptr, TRUE);
        Drain();
        std::vector<HWND> painted;
        for (const Seen& s : seen)
            if (s.message == WM_PAINT)
                painted.push_back(s.hwnd);
        ASSERT_FALSE(painted.empty());
        EXPECT_EQ(painted.front(), beneath);
        EXPECT_EQ(painted.back(), frame);
    }
    Forget();
    RECT away{150, 150, 190, 190}; // the parent, clear of the transparent window
    InvalidateRect(parent, &away, TRUE);
    Drain();
    EXPECT_FALSE(Got(frame, WM_PAINT));
}

TEST_F(TransparentAndOwnedTest, AnOwnedPopupShowsAboveAnOwnerInAHigherBand) {
    struct Case {
        const char* name;
        DWORD ownerEx;
        bool sysModal;
        bool raised; // shown by SetWindowPos(HWND_TOP); else by ShowWindow alone, as menus do
    } cases[] = {{"topmost owner", WS_EX_TOPMOST, false, true},
                 {"system-modal owner", 0, true, true},
                 {"topmost owner, shown in place", WS_EX_TOPMOST, false, false},
                 {"system-modal owner, shown in place", 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND cover = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
        HWND owner = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, cover, c.ownerEx);
        if (c.sysModal)
            SetSysModalWindow(owner);
        HWND popup = Make(WS_POPUP, 150, 150, 100, 100, owner);
        if (c.raised)
            SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        else
            ShowWindow(popup, SW_SHOWNOACTIVATE);
        EXPECT_EQ(WindowFromPoint(POINT{220, 220}), popup);
        EXPECT_EQ(GetActiveWindow(), owner) << "showing the popup left the activation alone";
        DestroyWindow(popup);
        DestroyWindow(owner);
        DestroyWindow(cover);
    }
}

} // namespace
