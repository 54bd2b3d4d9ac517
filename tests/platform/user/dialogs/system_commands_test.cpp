// The keys that raise system commands, a dialog procedure that swallows them, and the system
// menu with Close greyed.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace {

// Each test queues its keys ahead of time and then runs a modal dialog, so the input is consumed
// inside Run, and the dialog's result together with what the handler recorded tells what happened.
// The handler set in SetUp logs each WM_SYSCOMMAND and can answer TRUE to stop it. The queueing
// time `next` has to be set from the display's clock before keys are queued, because an earlier
// run has moved the clock on. The last test needs no dialog and checks the menu calls directly on
// a window.
class SystemCommandsTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The lambda reads greyClose and swallow when a message arrives, so a test can change them
        // between runs without installing a new handler. Close is greyed at WM_INITDIALOG because
        // the menu belongs to the window, which has to exist first.
        handler = [this](HWND d, UINT m, WPARAM w, LPARAM) {
            if (m == WM_INITDIALOG) {
                dialog = d;
                if (greyClose)
                    EnableMenuItem(GetSystemMenu(d, FALSE), SC_CLOSE,
                                   MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
            }
            if (m == WM_SYSCOMMAND) {
                sysCommands.push_back(w);
                for (WPARAM s : swallow)
                    if (s == w)
                        return TRUE;
            }
            // Any message not swallowed gets -1, which lets its normal handling go on; a command
            // is logged in both cases.
            return -1;
        };
    }
    // Queues the event at `next` and moves `next` on by 10, so that later input comes after it.
    void HotKey() {
        platform::InputEvent e;
        e.kind = platform::InputKind::HotKey;
        display().QueueInput(next, e);
        next += 10;
    }
    HWND dialog = 0;
    bool greyClose = false;
    // Compared with the whole wParam, low bits included.
    std::vector<WPARAM> swallow;
    std::vector<WPARAM> sysCommands;
};

TEST_F(SystemCommandsTest, KeysRaiseTheirCommandsAndASwallowedOneIsNotCarriedOut) {
    struct Case {
        const char* name;
        uint16_t vk;
        bool shift, alt, control;
        WPARAM command;
    } cases[] = {
        {"Alt+F4", VK_F4, false, true, false, SC_CLOSE},
        {"Alt+Esc", VK_ESCAPE, false, true, false, SC_NEXTWINDOW},
        {"Alt+Shift+Esc", VK_ESCAPE, true, true, false, SC_PREVWINDOW},
        {"Alt+Tab", VK_TAB, false, true, false, SC_NEXTWINDOW},
        {"Ctrl+Esc", VK_ESCAPE, false, false, true, SC_TASKLIST},
        {"the hot key", 0, false, false, false, SC_HOTKEY},
    };
    for (const Case& c : cases) {
        // Swallowed and carried-out runs expect the same log; they differ only in the effect, so a
        // key that raised nothing could not pass as swallowed.
        for (bool swallowed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (swallowed ? ", swallowed" : ", carried out"));
            // A second window gives the next and previous window commands somewhere to go, and it
            // owns the timer that ends the dialog.
            HWND other = Make(WS_POPUP | WS_VISIBLE, 400, 300, 200, 150);
            sysCommands.clear();
            commands.clear();
            swallow = swallowed ? std::vector<WPARAM>{c.command} : std::vector<WPARAM>{};
            next = display().Now() + 10;
            if (c.vk)
                Press(c.vk, c.shift, c.alt, c.control);
            else
                HotKey();
            // Ends the dialog if the command did not: OK by its mnemonic-free default.
            bool ended = false;
            // Stays 0 when the dialog closes before the timer fires, as with Alt+F4 carried out,
            // so `switched` is then false.
            HWND activeAfter = 0;
            onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
                // The timer repeats, so `ended` lets only the first tick act. The active window is
                // read before IDOK is sent, since closing the dialog can change the activation.
                if (h == other && m == WM_TIMER && !ended) {
                    ended = true;
                    activeAfter = GetActiveWindow();
                    SendMessage(dialog, WM_COMMAND, IDOK, 0);
                }
            };
            // The key is due at 10 and the timer at 50, so the command has had its effect before
            // the fallback ends the dialog. The fallback gives IDOK, which leaves IDCANCEL to mean
            // that Close did it.
            SetTimer(other, 1, 50, nullptr);
            int16_t result = Run(Template());
            // The callback refers to locals of this iteration and must be gone before they are,
            // and before DestroyWindow sends more messages.
            onMessage = nullptr;
            // Exactly one command is expected: carrying it out must not raise a second.
            EXPECT_EQ(sysCommands, std::vector<WPARAM>{c.command});
            bool closed = result == IDCANCEL;
            bool switched = activeAfter == other;
            EXPECT_EQ(closed, c.command == SC_CLOSE && !swallowed) << "Close ends it by Cancel";
            EXPECT_EQ(switched,
                      (c.command == SC_NEXTWINDOW || c.command == SC_PREVWINDOW) && !swallowed)
                << "the next window is activated";
            DestroyWindow(other);
        }
    }
}

TEST_F(SystemCommandsTest, TheSystemMenuOpensRunsItsOwnLoopAndRefusesAGreyedItem) {
    struct Case {
        const char* name;
        bool greyed;
        bool byClick;
        // The same in all cases, so it cannot tell whether Close was chosen; closeCommands does
        // that.
        int16_t result; // Close chosen: IDCANCEL; not chosen: Escape twice, IDCANCEL as well
        int closeCommands;
    } cases[] = {
        {"Alt+Space, Close chosen", false, false, IDCANCEL, 1},
        {"Alt+Space, Close greyed cannot be chosen", true, false, IDCANCEL, 0},
        {"a click on the box, Close chosen", false, true, IDCANCEL, 1},
    };
    // A copy of the fixture's handler, restored for each case because the click case wraps it. The
    // wrapper holds it by reference, so it must outlive Run.
    const auto base = handler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        greyClose = c.greyed;
        sysCommands.clear();
        hooked.clear();
        next = display().Now() + 10;
        handler = base;
        if (!c.byClick)
            Press(' ', false, true, false, ' ');
        Press(VK_DOWN); // Move, then Close
        Press(VK_RETURN);
        Press(VK_ESCAPE); // leaves the menu when Close did nothing
        Press(VK_ESCAPE); // the dialog's Cancel
        if (c.byClick) {
            // A click on the box, at the caption's left inside the frame.
            handler = [this, &base](HWND d, UINT m, WPARAM w, LPARAM l) {
                // The click needs the dialog's position, known only once the window exists. Its
                // events are due 1 and 2 after the present time, to open the menu before the keys
                // queued from 10 onwards reach it.
                if (m == WM_INITDIALOG) {
                    RECT r;
                    GetWindowRect(d, &r);
                    platform::InputEvent e;
                    e.x = r.left + 8;
                    e.y = r.top + 8;
                    e.button = 1;
                    e.kind = platform::InputKind::ButtonDown;
                    display().QueueInput(display().Now() + 1, e);
                    e.kind = platform::InputKind::ButtonUp;
                    display().QueueInput(display().Now() + 2, e);
                }
                return base(d, m, w, l);
            };
        }
        int16_t result = Run(Template());
        EXPECT_EQ(result, c.result);
        int close = 0, opened = 0;
        for (WPARAM w : sysCommands) {
            // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are
            // masked off before comparing.
            close += (w & 0xFFF0) == SC_CLOSE;
            opened += w == SC_KEYMENU || w == SC_MOUSEMENU;
        }
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(close, c.closeCommands);
        // The hook log was cleared for this case, so a key seen by an earlier menu cannot satisfy
        // the check.
        bool menuHooked = false;
        for (const Hooked& h : hooked)
            menuHooked |= h.code == MSGF_MENU && h.message == WM_KEYDOWN;
        EXPECT_TRUE(menuHooked) << "the menu's loop filters with MSGF_MENU";
    }
}

TEST_F(SystemCommandsTest, MoveFromTheSystemMenuByTheArrowKeys) {
    RECT before{}, after{};
    // Replaces the fixture's handler, so nothing is logged here. The final position is taken at
    // Cancel, while the window still exists.
    handler = [&](HWND d, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_INITDIALOG)
            GetWindowRect(d, &before);
        if (m == WM_COMMAND && w == IDCANCEL)
            GetWindowRect(d, &after);
        (void)l;
        return -1;
    };
    Press(' ', false, true, false, ' '); // the menu opens on Move
    Press(VK_RETURN);                    // Move
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Press(VK_DOWN);
    Press(VK_RETURN); // where it is now
    Press(VK_ESCAPE); // the dialog's Cancel
    EXPECT_EQ(Run(Template()), IDCANCEL);
    // Each arrow press moves the window 8 pixels: two to the right give 16, one down gives 8.
    EXPECT_EQ(after.left - before.left, 16);
    EXPECT_EQ(after.top - before.top, 8);
}

TEST_F(SystemCommandsTest, GetSystemMenuCopiesAndReverts) {
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10, 200, 100);
    HMENU menu = GetSystemMenu(w, FALSE);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetSystemMenu(w, FALSE), menu) << "the same copy until reverted";
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), 0u);
    // EnableMenuItem answers the state before the call: enabled at first, then greyed from the
    // call just made. The state keeps the flags as given, so it ends with both.
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), (UINT)(MF_GRAYED | MF_DISABLED));
    EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND | MF_GRAYED), -1) << "no such item";
    EXPECT_EQ(GetMenuState(menu, 0x1234, MF_BYCOMMAND), (UINT)-1);
    // Reverting discards the window's copy and returns no handle; the next call with FALSE makes a
    // new one.
    EXPECT_EQ(GetSystemMenu(w, TRUE), 0);
    HMENU fresh = GetSystemMenu(w, FALSE);
    EXPECT_EQ(GetMenuState(fresh, SC_CLOSE, MF_BYCOMMAND), 0u) << "back to the default";
    // The new menu may get the old handle value, which would then be valid again. In that case 0
    // is asked about instead, and it also answers -1.
    EXPECT_EQ(GetMenuState(menu == fresh ? 0 : menu, SC_CLOSE, MF_BYCOMMAND), (UINT)-1)
        << "the old copy is gone";
}

} // namespace
