// Input from real X events (sent with xdotool and a second client): keys with their virtual-key
// codes, buttons, the pointer, and activation moving between clients.
#include "tests/platform/display/x11/x11_fixture.h"

#include <X11/extensions/Xfixes.h>

namespace x11test {
namespace {

using platform::InputEvent;
using platform::InputKind;

// One row of the table of strokes: what is sent, and what the resulting key-down event must hold.
struct KeyCase {
    const char* keys; // xdotool's name for the stroke
    // The code belongs to the key, not the character: "a" and "shift+a" both expect 'A', and
    // "shift+1" expects '1'.
    uint16_t vk;
    // 0 for a key that produces no character, such as F1 or Left. Control turns a letter into its
    // control code, so ctrl+c gives 0x03.
    char ch;
    // The modifier state the key-down event itself must carry.
    bool alt, shift, control;
};

TEST_F(X11DisplayTest, KeyStrokesArriveWithTheirVirtualKeysAndCharacters) {
    ShowSaver();
    const KeyCase cases[] = {
        {"a", 'A', 'a', false, false, false},        {"shift+a", 'A', 'A', false, true, false},
        {"z", 'Z', 'z', false, false, false},        {"0", '0', '0', false, false, false},
        {"shift+1", '1', '!', false, true, false},   {"9", '9', '9', false, false, false},
        {"F1", 0x70, 0, false, false, false},        {"F12", 0x7B, 0, false, false, false},
        {"Return", 0x0D, '\r', false, false, false}, {"Escape", 0x1B, 0x1B, false, false, false},
        {"Tab", 0x09, '\t', false, false, false},    {"Left", 0x25, 0, false, false, false},
        {"Up", 0x26, 0, false, false, false},        {"Right", 0x27, 0, false, false, false},
        {"Down", 0x28, 0, false, false, false},      {"space", 0x20, ' ', false, false, false},
        {"alt+x", 'X', 'x', true, false, false},     {"ctrl+c", 'C', 0x03, false, false, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(Xdotool({"key", c.keys}));
        InputEvent down, up;
        std::vector<InputEvent> before;
        // Matching on the virtual key passes over the modifier presses that xdotool sends first.
        // For "shift+a" the press of Shift (0x10) lands in before, and the wait ends at 'A'.
        ASSERT_TRUE(WaitFor(
            [&](const InputEvent& e) { return e.kind == InputKind::KeyDown && e.vk == c.vk; },
            &down, 3000, &before));
        EXPECT_EQ(down.ch, c.ch);
        EXPECT_EQ(down.alt, c.alt);
        EXPECT_EQ(down.shift, c.shift);
        EXPECT_EQ(down.control, c.control);
        // Only the modifiers themselves may come before the key (their releases from the
        // stroke before too, when they came late).
        for (const InputEvent& e : before) {
            EXPECT_TRUE(e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp);
            // Shift is 0x10, Control 0x11 and Alt 0x12.
            EXPECT_TRUE(e.vk == 0x10 || e.vk == 0x11 || e.vk == 0x12) << e.vk;
            if (e.kind == InputKind::KeyDown && e.vk == 0x12) {
                EXPECT_TRUE(e.alt) << "Alt itself makes a system key";
            }
        }
        ASSERT_TRUE(WaitFor(
            [&](const InputEvent& e) { return e.kind == InputKind::KeyUp && e.vk == c.vk; }, &up));
        // Releases of the modifiers follow; drain them before the next stroke.
        InputEvent rest;
        // The deadline is taken anew on each pass, so the loop ends only after 50 ms with no
        // event. A release left in the queue would otherwise turn up among the next stroke's
        // events.
        while (display_->WaitForInput(display_->Now() + 50, &rest))
            EXPECT_EQ(rest.kind, InputKind::KeyUp);
    }
}

TEST_F(X11DisplayTest, ButtonsAndMotionArriveInScreenCoordinates) {
    ShowSaver();
    for (int button = 1; button <= 3; ++button) {
        SCOPED_TRACE(button);
        // A different place for each button, (20, 31), (40, 32) and (60, 33), so that a move left
        // from the pass before cannot satisfy the wait below.
        int x = 20 * button, y = 30 + button;
        ASSERT_TRUE(Xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
        InputEvent e;
        ASSERT_TRUE(WaitFor(
            [&](const InputEvent& m) {
                return m.kind == InputKind::MouseMove && m.x == x && m.y == y;
            },
            &e));
        ASSERT_TRUE(Xdotool({"click", std::to_string(button)}));
        // Only motion is passed over. Any other event ends the wait, so a stray one before the
        // press fails the check of its kind instead of going unnoticed.
        ASSERT_TRUE(
            WaitFor([](const InputEvent& m) { return m.kind != InputKind::MouseMove; }, &e));
        EXPECT_EQ(e.kind, InputKind::ButtonDown);
        EXPECT_EQ(e.button, button);
        EXPECT_EQ(e.x, x);
        EXPECT_EQ(e.y, y);
        // Kept because the next wait overwrites e with the release.
        uint32_t pressed = e.time;
        ASSERT_TRUE(
            WaitFor([](const InputEvent& m) { return m.kind != InputKind::MouseMove; }, &e));
        EXPECT_EQ(e.kind, InputKind::ButtonUp);
        EXPECT_EQ(e.button, button);
        // Event times are on the display's clock and in order.
        EXPECT_GE(e.time, pressed);
        EXPECT_LE(e.time, display_->Now());
    }
}

TEST_F(X11DisplayTest, WarpsThePointerAndReportsWhereItIs) {
    ShowSaver();
    display_->WarpPointer(123, 45);
    // Values off the screen, so that outputs left unwritten fail the checks.
    int x = -1, y = -1;
    display_->GetPointer(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    Window root, child;
    int rootX, rootY, winX, winY;
    unsigned mask;
    // Asked over the test's own connection, so the answer is the server's and not a position the
    // display under test might remember.
    XQueryPointer(other_, DefaultRootWindow(other_), &root, &child, &rootX, &rootY, &winX, &winY,
                  &mask);
    EXPECT_EQ(rootX, 123);
    EXPECT_EQ(rootY, 45);
    // A pointer moved by someone else is reported too.
    ASSERT_TRUE(Xdotool({"mousemove", "7", "8"}));
    display_->GetPointer(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(X11DisplayTest, HiddenPointerIsInvisibleOverTheProgramsWindows) {
    int eventBase, errorBase;
    // Checks that the server has the XFixes extension; the two bases are outputs the call requires
    // and are not used again.
    ASSERT_TRUE(XFixesQueryExtension(other_, &eventBase, &errorBase));
    ShowSaver();
    display_->WarpPointer(100, 100);
    // The server keeps no order between two connections, so the display's requests must be handled
    // before other_ looks at the cursor.
    Sync();
    EXPECT_TRUE(CursorVisible(other_));
    display_->SetPointerVisible(false);
    Sync();
    EXPECT_FALSE(CursorVisible(other_));
    // Windows made while it is hidden hide it too.
    platform::HostWindowDesc dialog;
    dialog.id = 2;
    dialog.x = 150;
    dialog.y = 150;
    dialog.width = 50;
    dialog.height = 50;
    dialog.systemModal = true;
    CreateHost(dialog);
    ShowHost(2, true);
    // Inside the dialog, which covers 150 to 199 both ways, so the cursor now seen is the one over
    // the new window and not the saver's.
    display_->WarpPointer(170, 170);
    Sync();
    EXPECT_FALSE(CursorVisible(other_));
    display_->SetPointerVisible(true);
    Sync();
    EXPECT_TRUE(CursorVisible(other_));
    // Closing the display leaves the pointer visible.
    display_->SetPointerVisible(false);
    // The pointer must really be hidden before the display goes, or the last check would prove
    // nothing.
    Sync();
    display_.reset();
    XSync(other_, False);
    EXPECT_TRUE(CursorVisible(other_));
}

TEST_F(X11DisplayTest, FocusTakenByAnotherClientDeactivatesAndComingBackActivates) {
    ShowSaver();
    Window saver = 0;
    {
        Window focus;
        int revert;
        XGetInputFocus(other_, &focus, &revert);
        // The test learns the saver's X window from the focus it holds, and needs it below to hand
        // the focus back.
        saver = focus;
    }
    ASSERT_NE(saver, 0u) << "the saver takes the keyboard focus";
    Window otherWindow = OtherWindow(0, 0, 30, 30, 0xFFFFFF, true);
    XSetInputFocus(other_, otherWindow, RevertToPointerRoot, CurrentTime);
    XSync(other_, False);
    InputEvent e;
    ASSERT_TRUE(WaitFor([](const InputEvent& m) { return m.kind != InputKind::MouseMove; }, &e));
    EXPECT_EQ(e.kind, InputKind::Deactivated);
    XSetInputFocus(other_, saver, RevertToPointerRoot, CurrentTime);
    XSync(other_, False);
    ASSERT_TRUE(WaitFor([](const InputEvent& m) { return m.kind != InputKind::MouseMove; }, &e));
    EXPECT_EQ(e.kind, InputKind::Activated);
}

TEST_F(X11DisplayTest, FocusMovingBetweenTheProgramsWindowsIsNoDeactivation) {
    ShowSaver();
    platform::HostWindowDesc dialog;
    dialog.id = 2;
    dialog.x = 40;
    dialog.y = 40;
    dialog.width = 60;
    dialog.height = 60;
    dialog.systemModal = true;
    // The id ShowSaver gives its window by default.
    dialog.owner = 1;
    CreateHost(dialog);
    ShowHost(2, true); // takes the focus
    DestroyHost(2);    // hands it back to the saver
    InputEvent e;
    // A pass takes the full 500 ms, since the absence of both events is what is tested; events of
    // other kinds are passed over.
    EXPECT_FALSE(WaitFor(
        [](const InputEvent& m) {
            return m.kind == InputKind::Deactivated || m.kind == InputKind::Activated;
        },
        &e, 500));
}

TEST_F(X11DisplayTest, WaitingEndsAtTheDeadlineWithoutInput) {
    ShowSaver();
    InputEvent e;
    // Empties the queue first, as an event still pending would end the timed wait early.
    while (display_->PollInput(&e)) {
    }
    uint32_t start = display_->Now();
    EXPECT_FALSE(display_->WaitForInput(start + 150, &e));
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x90 it is 160.
    EXPECT_GE(static_cast<int32_t>(display_->Now() - start), 150);
    EXPECT_FALSE(display_->WaitForInput(start, &e)) << "a deadline already past";
}

} // namespace
} // namespace x11test
