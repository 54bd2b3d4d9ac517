// Activation and focus sequences, including the refusal through WM_NCACTIVATE.
#include "tests/platform/user/user_fixture.h"

using platform::InputKind;

namespace {

// The tests compare whole sequences, so a missing, extra or misplaced activation message fails
// them. Activation() picks these out of everything the fixture has recorded in `seen`; Forget()
// before a step limits the record to that step.
class FocusActivationTest : public UserTest {
  protected:
    // The activation and focus messages, in order, with their windows and wParam.
    std::vector<std::tuple<HWND, UINT, WPARAM>> Activation() const {
        std::vector<std::tuple<HWND, UINT, WPARAM>> out;
        for (const Seen& s : seen)
            if (s.message == WM_ACTIVATE || s.message == WM_ACTIVATEAPP ||
                s.message == WM_NCACTIVATE || s.message == WM_SETFOCUS || s.message == WM_KILLFOCUS)
                out.push_back({s.hwnd, s.message, s.wParam});
        return out;
    }
    using Seq = std::vector<std::tuple<HWND, UINT, WPARAM>>;
};

// The application is told first, then the window's frame, then the window, and the focus comes
// last. The 0 with WM_SETFOCUS means that no window had the focus before.
TEST_F(FocusActivationTest, TheFirstVisibleWindowActivatesTheApplication) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_EQ(Activation(), (Seq{{a, WM_ACTIVATEAPP, TRUE},
                                 {a, WM_NCACTIVATE, TRUE},
                                 {a, WM_ACTIVATE, WA_ACTIVE},
                                 {a, WM_SETFOCUS, 0}}));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
}

// Both windows belong to one application, so WM_ACTIVATEAPP does not appear. The old window is
// fully deactivated before the new one is activated, and each focus message names the other
// window.
TEST_F(FocusActivationTest, ANewWindowTakesTheActivationFromTheOld) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    Forget();
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    EXPECT_EQ(Activation(), (Seq{{a, WM_NCACTIVATE, FALSE},
                                 {a, WM_ACTIVATE, WA_INACTIVE},
                                 {b, WM_NCACTIVATE, TRUE},
                                 {b, WM_ACTIVATE, WA_ACTIVE},
                                 {a, WM_KILLFOCUS, b},
                                 {b, WM_SETFOCUS, a}}));
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(FocusActivationTest, AWindowAnsweringNcActivateFalseKeepsTheActivation) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // An entry in `answers` sets what the window returns for that message. Here it has to be in
    // place before the second window is made, since creating that window is what asks.
    answers[{a, WM_NCACTIVATE}] = FALSE;
    Forget();
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    EXPECT_EQ(Activation(), (Seq{{a, WM_NCACTIVATE, FALSE}}));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    // Asking for the focus elsewhere is refused the same way.
    EXPECT_EQ(SetFocus(b), 0);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(FocusActivationTest, AnotherApplicationTakingTheActivation) {
    struct Case {
        bool refuse;
        Seq expected;
        bool stillActive;
    };
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // The order of the rows matters: the refusal leaves the window active for the second row, and
    // the second row leaves the application inactive, as the part after the loop needs it.
    Case cases[] = {
        {true, Seq{{a, WM_NCACTIVATE, FALSE}}, true},
        {false,
         Seq{{a, WM_NCACTIVATE, FALSE},
             {a, WM_ACTIVATE, WA_INACTIVE},
             {a, WM_ACTIVATEAPP, FALSE},
             {a, WM_KILLFOCUS, 0}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refuse ? "refused" : "accepted");
        if (c.refuse)
            answers[{a, WM_NCACTIVATE}] = FALSE;
        else
            answers.erase({a, WM_NCACTIVATE});
        Forget();
        platform::InputEvent e;
        // Stands for the host telling the platform that another application has become active.
        e.kind = InputKind::Deactivated;
        Input(e);
        Drain();
        EXPECT_EQ(Activation(), c.expected);
        EXPECT_EQ(GetActiveWindow() == a, c.stillActive);
    }
    // The activation comes back to the window that had it.
    Forget();
    platform::InputEvent e;
    e.kind = InputKind::Activated;
    Input(e);
    Drain();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_TRUE(Got(a, WM_ACTIVATEAPP));
}

TEST_F(FocusActivationTest, SetFocusDuringCreationActivatesOnce) {
    // The window takes the focus while it is still being created. Showing it afterwards must not
    // activate it a second time, hence the counts of 1 below.
    HWND made = 0;
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (m == WM_CREATE) {
            made = h;
            EXPECT_EQ(SetFocus(h), 0);
        }
    };
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    ASSERT_EQ(w, made);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_EQ(Count(w, WM_ACTIVATE), 1);
    EXPECT_EQ(Count(w, WM_SETFOCUS), 1);
}

TEST_F(FocusActivationTest, DestroyingTheActiveWindowMovesTheActivationEvenIfItRefuses) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    // A refusal can hold off another window, but not the end of the window that refuses.
    answers[{b, WM_NCACTIVATE}] = FALSE;
    Forget();
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    // The window heard of its deactivation before its WM_DESTROY.
    std::vector<UINT> order = Messages(b);
    // Gives the position of the first such message. One that was not received counts as lying past
    // the end, so a missing WM_ACTIVATE fails the first comparison.
    auto at = [&](UINT m) { return std::find(order.begin(), order.end(), m) - order.begin(); };
    EXPECT_LT(at(WM_ACTIVATE), at(WM_DESTROY));
    EXPECT_LT(at(WM_DESTROY), at(WM_NCDESTROY));
    // The last window going takes the application's activation with it.
    Forget();
    // No window is left to take over, so the application itself is told as well.
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_TRUE(Got(a, WM_ACTIVATEAPP));
}

TEST_F(FocusActivationTest, DisablingOrHidingTheFocusWindowTakesTheFocus) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a);
    ASSERT_EQ(SetFocus(c), a);
    EXPECT_EQ(GetFocus(), c);
    Forget();
    // EnableWindow returns whether the window was disabled before: false here, true when it is
    // enabled again below.
    EXPECT_FALSE(EnableWindow(c, FALSE));
    // The focus goes to no window at all, not back to the parent.
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_TRUE(Got(c, WM_KILLFOCUS));
    EXPECT_TRUE(EnableWindow(c, TRUE));
    // Enabling does not bring the focus back, so it is set again before hiding is tried.
    SetFocus(c);
    ShowWindow(c, SW_HIDE);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(FocusActivationTest, AClickActivatesAnInactiveWindow) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    ASSERT_EQ(GetActiveWindow(), b);
    Forget();
    // The point lies in the first window only, while the second, made later, is active.
    Mouse(InputKind::ButtonDown, 10, 10);
    Drain();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(Got(a, WM_MOUSEACTIVATE));
    EXPECT_TRUE(Got(a, WM_LBUTTONDOWN));
    // WA_CLICKACTIVE tells an activation by mouse from one by a call, so finding some WM_ACTIVATE
    // would not be enough.
    bool clickActive = false;
    for (const Seen& s : seen)
        clickActive |= s.hwnd == a && s.message == WM_ACTIVATE && s.wParam == WA_CLICKACTIVE;
    EXPECT_TRUE(clickActive);
}

TEST_F(FocusActivationTest, KeysGoToTheFocusWindow) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, a);
    SetFocus(c);
    Forget();
    // The parent is the active window, but the key must go to the child that has the focus.
    Key('K', true);
    Drain();
    EXPECT_TRUE(Got(c, WM_KEYDOWN));
    EXPECT_FALSE(Got(a, WM_KEYDOWN));
}

} // namespace

namespace {

class SysModalTest : public UserTest {};

TEST_F(SysModalTest, ASystemModalWindowStaysAboveTheSaverAndTakesAllInput) {
    HWND saver = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    answers[{saver, WM_NCACTIVATE}] = FALSE; // refuses, as the saver does
    // The dialog is owned by the saver and lies at 200, 150 with a size of 240 by 120; the pixel
    // and the clicks below depend on this place.
    HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 150, 240, 120, saver);
    ASSERT_EQ(GetActiveWindow(), saver) << "refused an ordinary window";
    // Returns the system-modal window before this one, and there was none. Unlike creating the
    // dialog, this call overrides the saver's refusal.
    EXPECT_EQ(SetSysModalWindow(dialog), 0);
    EXPECT_EQ(GetSysModalWindow(), dialog);
    EXPECT_EQ(GetActiveWindow(), dialog) << "a system-modal window takes the activation";
    const auto& hosts = display().HostWindows();
    ASSERT_FALSE(hosts.empty());
    // The list runs from bottom to top, so the last entry is the window above the others.
    EXPECT_EQ(hosts.back().id, dialog);
    EXPECT_TRUE(hosts.back().systemModal);
    EXPECT_TRUE(hosts.back().visible);
    answers[{saver, WM_ERASEBKGND}] = 0;
    HDC dc = GetDC(saver);
    // Fills the whole screen area with black. The pixel at 300, 200 lies inside the dialog and
    // must stay white.
    PatBlt(dc, 0, 0, 640, 480, BLACKNESS);
    ReleaseDC(saver, dc);
    EXPECT_EQ(Pixel(300, 200), 0x00FFFFFFu) << "the saver's drawing stays beneath it";
    // Input for the saver goes nowhere; the saver cannot take the activation back.
    Forget();
    // The first click falls on the saver alone, the second inside the dialog.
    Mouse(platform::InputKind::ButtonDown, 10, 10);
    Mouse(platform::InputKind::ButtonDown, 250, 200);
    Drain();
    EXPECT_FALSE(Got(saver, WM_LBUTTONDOWN));
    EXPECT_TRUE(Got(dialog, WM_LBUTTONDOWN));
    EXPECT_EQ(SetActiveWindow(saver), 0);
    EXPECT_EQ(GetActiveWindow(), dialog);
    // A new topmost window stays below it.
    HWND later = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, WS_EX_TOPMOST);
    // Being topmost and newer is not enough to rise above a system-modal window.
    EXPECT_EQ(display().HostWindows().back().id, dialog);
    DestroyWindow(later);
    answers.erase({saver, WM_NCACTIVATE});
    // Destroying the dialog ends the system-modal state and returns the activation to its owner.
    DestroyWindow(dialog);
    EXPECT_EQ(GetSysModalWindow(), 0);
    EXPECT_EQ(GetActiveWindow(), saver);
}

} // namespace
