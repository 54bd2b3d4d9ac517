// BUTTON: clicks by mouse, Space and the dialog manager's click message; the pressed state;
// check boxes, radio buttons, default push buttons and group boxes.
#include "tests/platform/user/controls/controls_fixture.h"

namespace {

// Checks the BUTTON class through the messages its parent receives, its answers to BM_GETSTATE and
// BM_GETCHECK, and its pixels. Each test creates its buttons with Control and works them with
// mouse helpers, key input or direct messages; the fixture records what the parent sees, and
// Forget drops what came before the part under test. Key input takes effect only once Drain has
// run. In the state word the two bits here sit above the check, which fills the lowest two.
constexpr WORD kPushed = 0x0004, kFocused = 0x0008;

class ButtonTest : public ControlsTest {
  protected:
    // Packs three things in one word: the check in bits 0 and 1, then the pressed bit and the
    // focus bit.
    WORD State(HWND h) { return (WORD)SendMessage(h, BM_GETSTATE, 0, 0); }
    LRESULT Check(HWND h) { return SendMessage(h, BM_GETCHECK, 0, 0); }
};

TEST_F(ButtonTest, AClickTellsTheParentAndTakesTheFocus) {
    HWND ok = Control("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 72, 23, IDOK);
    Click(ok, 30, 10);
    // Comparing the whole list also shows that taking the focus sends the parent no further
    // command.
    ASSERT_EQ(Commands(), (std::vector<std::pair<int, int>>{{IDOK, BN_CLICKED}}));
    for (const Seen& s : seen) {
        if (s.message == WM_COMMAND) {
            EXPECT_EQ(LOWORD(s.lParam), ok) << "lParam names the button";
        }
    }
    EXPECT_EQ(GetFocus(), ok);
    // Equality, not a mask: the button must be neither pressed nor checked after the click.
    EXPECT_EQ(State(ok), kFocused);
}

// The button is 72 by 23, so (100, 10) lies to its right and (30, -5) above it. Leaving lifts the
// button and coming back presses it again; the click depends on where the pointer is at the
// release.
TEST_F(ButtonTest, ThePressFollowsTheMouseAndOnlyAReleaseInsideClicks) {
    struct Case {
        const char* name;
        std::vector<POINT> path; // after pressing at (30, 10): where the pointer goes, in order
        bool pushedAtEnd, clicks;
    } cases[] = {
        {"released where pressed", {}, true, true},
        {"dragged out and released", {{100, 10}}, false, false},
        {"dragged out and back", {{100, 10}, {20, 5}}, true, true},
        {"released above", {{30, -5}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = Control("BUTTON", "Push", BS_PUSHBUTTON, 10, 10, 72, 23, 7);
        Forget();
        Press(b, 30, 10);
        EXPECT_EQ(State(b) & kPushed, kPushed);
        // The capture is what lets the button go on seeing the mouse outside its own rectangle;
        // the release must give it up even when there is no click.
        EXPECT_EQ(GetCapture(), b);
        POINT last{30, 10};
        for (POINT p : c.path) {
            MoveTo(b, p.x, p.y);
            last = p;
        }
        EXPECT_EQ((State(b) & kPushed) != 0, c.pushedAtEnd);
        Release(b, last.x, last.y);
        EXPECT_EQ(State(b) & kPushed, 0);
        EXPECT_EQ(GetCapture(), 0);
        EXPECT_EQ(CommandCount(7, BN_CLICKED), c.clicks ? 1 : 0);
        DestroyWindow(b);
    }
}

// Each click is reported whatever the style, so three clicks give three BN_CLICKED. Only the
// automatic styles change their own check: a three-state one goes 1, 2, 0, while a radio button
// stays at 1, as clicking it again does not clear it. The others leave the check to the parent.
TEST_F(ButtonTest, ClicksChangeTheCheckOfAutomaticButtonsOnly) {
    struct Case {
        DWORD style;
        std::vector<LRESULT> checks; // after each of three clicks
    } cases[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}}, {BS_CHECKBOX, {0, 0, 0}},        {BS_AUTO3STATE, {1, 2, 0}},
        {BS_3STATE, {0, 0, 0}},       {BS_AUTORADIOBUTTON, {1, 1, 1}}, {BS_RADIOBUTTON, {0, 0, 0}},
        {BS_PUSHBUTTON, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND b = Control("BUTTON", "Erase bac&kground", c.style, 10, 10, 150, 20, 9);
        Forget();
        std::vector<LRESULT> seenChecks;
        for (int i = 0; i < 3; ++i) {
            Click(b, 5, 10);
            seenChecks.push_back(Check(b));
        }
        EXPECT_EQ(seenChecks, c.checks);
        EXPECT_EQ(CommandCount(9, BN_CLICKED), 3);
        DestroyWindow(b);
    }
}

// A value the style cannot show is cut down: 2 on a two-state check box becomes 1, and push
// buttons and group boxes stay at 0.
TEST_F(ButtonTest, SetCheckKeepsWhatTheKindOfButtonCanShow) {
    struct Case {
        DWORD style;
        WPARAM set;
        LRESULT got;
    } cases[] = {
        {BS_AUTOCHECKBOX, 1, 1}, {BS_AUTOCHECKBOX, 2, 1}, {BS_CHECKBOX, 0, 0},
        {BS_3STATE, 2, 2},       {BS_AUTO3STATE, 1, 1},   {BS_RADIOBUTTON, 1, 1},
        {BS_PUSHBUTTON, 1, 0},   {BS_GROUPBOX, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " set " + std::to_string(c.set));
        HWND b = Control("BUTTON", "x", c.style, 10, 10, 80, 20);
        Forget();
        SendMessage(b, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(Check(b), c.got);
        EXPECT_EQ(State(b) & 3, c.got) << "BM_GETSTATE carries the check";
        EXPECT_TRUE(Commands().empty()) << "setting the check is no click";
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, SetCheckShowsTheTick) {
    // The empty caption leaves only the box and the tick to supply black pixels.
    HWND b = Control("BUTTON", "", BS_AUTOCHECKBOX, 10, 10, 80, 20);
    int unchecked = CountColour(b, 0x000000);
    SendMessage(b, BM_SETCHECK, 1, 0);
    EXPECT_GT(CountColour(b, 0x000000), unchecked + 10);
    SendMessage(b, BM_SETCHECK, 0, 0);
    EXPECT_EQ(CountColour(b, 0x000000), unchecked);
}

TEST_F(ButtonTest, SpacePressesAndReleasesClick) {
    HWND b = Control("BUTTON", "Check", BS_AUTOCHECKBOX, 10, 10, 80, 20, 5);
    SetFocus(b);
    Forget();
    // The same event is used throughout with only its kind changed, so every press and release is
    // for Space.
    platform::InputEvent e;
    e.vk = VK_SPACE;
    e.ch = ' ';
    e.kind = platform::InputKind::KeyDown;
    Input(e);
    Drain();
    EXPECT_EQ(State(b) & kPushed, kPushed);
    EXPECT_TRUE(Commands().empty()) << "the click comes with the release";
    e.kind = platform::InputKind::KeyUp;
    Input(e);
    Drain();
    EXPECT_EQ(State(b) & kPushed, 0);
    EXPECT_EQ(Check(b), 1);
    EXPECT_EQ(CommandCount(5, BN_CLICKED), 1);

    // Losing the focus with Space held lets the button go without a click.
    e.kind = platform::InputKind::KeyDown;
    Input(e);
    Drain();
    // Giving the focus away ends the press, so the key release that follows must neither click nor
    // toggle; the check stays 1 and the count stays 1.
    SetFocus(parent);
    EXPECT_EQ(State(b) & kPushed, 0);
    e.kind = platform::InputKind::KeyUp;
    Input(e);
    Drain();
    EXPECT_EQ(CommandCount(5, BN_CLICKED), 1);
    EXPECT_EQ(Check(b), 1);
}

// The message acts as a whole click without press or release: automatic styles toggle, a plain
// check box only reports, and a group box ignores it.
TEST_F(ButtonTest, TheDialogManagersClickMessage) {
    struct Case {
        DWORD style;
        LRESULT check; // after the message
        int clicks;
    } cases[] = {{BS_PUSHBUTTON, 0, 1},      {BS_DEFPUSHBUTTON, 0, 1}, {BS_AUTOCHECKBOX, 1, 1},
                 {BS_AUTORADIOBUTTON, 1, 1}, {BS_CHECKBOX, 0, 1},      {BS_GROUPBOX, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND b = Control("BUTTON", "x", c.style, 10, 10, 80, 20, 3);
        Forget();
        SendMessage(b, platform::kButtonClickMessage, 0, 0);
        EXPECT_EQ(Check(b), c.check);
        EXPECT_EQ(CommandCount(3, BN_CLICKED), c.clicks);
        EXPECT_NE(GetFocus(), b) << "it does not take the focus";
        DestroyWindow(b);
    }
}

// A group runs from one control with WS_GROUP up to the next one that has it, in the order of
// creation. Red, green and blue therefore belong together and the fourth button starts a new
// group; creating them in another order would change who clears whom.
TEST_F(ButtonTest, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroup) {
    HWND red = Control("BUTTON", "Red", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 20, 1);
    HWND green = Control("BUTTON", "Green", BS_AUTORADIOBUTTON, 10, 30, 80, 20, 2);
    HWND blue = Control("BUTTON", "Blue", BS_AUTORADIOBUTTON, 10, 50, 80, 20, 3);
    HWND other = Control("BUTTON", "Other", BS_AUTORADIOBUTTON | WS_GROUP, 10, 70, 80, 20, 4);
    SendMessage(red, BM_SETCHECK, 1, 0);
    SendMessage(other, BM_SETCHECK, 1, 0);
    Click(blue, 5, 10);
    EXPECT_EQ(Check(red), 0);
    EXPECT_EQ(Check(green), 0);
    EXPECT_EQ(Check(blue), 1);
    EXPECT_EQ(Check(other), 1) << "another group keeps its check";
    Click(green, 5, 10);
    EXPECT_EQ(Check(blue), 0);
    EXPECT_EQ(Check(green), 1);
}

TEST_F(ButtonTest, SetStyleMovesTheHeavierFrameOfTheDefaultButton) {
    HWND b = Control("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 72, 23);
    EXPECT_NE(At(b, 1, 5), 0x000000u) << "a single black outline";
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // The new kind counts at once for WM_GETDLGCODE, while the picture stays old until a call with
    // lParam TRUE redraws it.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_NE(At(b, 1, 5), 0x000000u) << "not redrawn without lParam TRUE";
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // Column 1 lies just inside the outer line, so it is black only when the frame is two pixels
    // thick.
    EXPECT_EQ(At(b, 1, 5), 0x000000u) << "the default button's frame is two pixels";
    // The low four bits hold the kind of button; the remaining style bits, such as WS_VISIBLE,
    // must come through unchanged.
    EXPECT_EQ((DWORD)GetWindowLong(b, GWL_STYLE) & 0x0F, (DWORD)BS_DEFPUSHBUTTON);
    SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_NE(At(b, 1, 5), 0x000000u);
    EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_VISIBLE) << "only the kind changes";
}

// BM_SETSTATE changes only the look and the pressed bit. Clearing it is not a release, so no
// command follows.
TEST_F(ButtonTest, SetStateShowsThePressWithoutAClick) {
    HWND b = Control("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 72, 23, 8);
    uint32_t raised = At(b, 2, 2); // the highlight inside the outline
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(State(b) & kPushed, kPushed);
    EXPECT_NE(At(b, 2, 2), raised);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(At(b, 2, 2), raised);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ButtonTest, AGroupBoxTakesNeitherFocusNorClicksAndLetsThemThrough) {
    HWND group = Control("BUTTON", "Style", BS_GROUPBOX, 10, 10, 200, 100, 1);
    HWND inside = Control("BUTTON", "Erase", BS_AUTOCHECKBOX, 20, 30, 100, 20, 2);
    SetFocus(parent);
    // In the parent this point is (160, 90), inside the group box but clear of the check box,
    // which ends at x 120 and y 50.
    Click(group, 150, 80);
    EXPECT_NE(GetFocus(), group);
    EXPECT_EQ(CommandCount(1, BN_CLICKED), 0);
    // This point lies within both rectangles, so the click arrives only if the group box lets it
    // pass.
    Click(inside, 5, 10);
    EXPECT_EQ(Check(inside), 1);
    EXPECT_EQ(GetFocus(), inside);
    EXPECT_GT(CountColour(inside, 0x000000), 10) << "the check box shows through the group box";
}

// The parent destroys the button while the button is still inside its own click handling, so
// nothing after the notification may rely on the window.
TEST_F(ButtonTest, AParentMayDestroyTheButtonFromItsClick) {
    HWND b = Control("BUTTON", "Close", BS_AUTOCHECKBOX, 10, 10, 80, 20, 4);
    onMessage = [&](HWND, UINT m, WPARAM id, LPARAM) {
        if (m == WM_COMMAND && id == 4)
            DestroyWindow(b);
    };
    Click(b, 5, 10);
    EXPECT_FALSE(IsWindow(b));
    // Moving the focus and handling what is still queued shows that nothing left over reaches for
    // the destroyed button.
    SetFocus(parent);
    Drain();
}

} // namespace
