// Modal dialogs among other windows: the owner's modality, EndDialog, nesting three deep,
// refused deactivations, system modality against a second window.
#include "tests/platform/user/dialogs/dialog_fixture.h"

#include "platform/user/dialogs/dialog_box.h"

#include <map>

namespace {

// Runs modal dialogs beside other windows and checks which window is enabled, active or system
// modal while they are up and after they end. Run, DialogBoxFromTemplate and MessageBox return
// only when their window has closed, so the state in between is read inside the handler, kept in
// locals and compared afterwards. What needs a running loop is posted as WM_USER from
// WM_INITDIALOG. Nested dialogs share the one handler, which tells the levels apart by the number
// of dialogs it has seen.
class DialogModalityTest : public DialogTest {
  protected:
    // A window of another kind beside the dialog: the saver's full-screen topmost window.
    HWND Saver() { return Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST); }
};

TEST_F(DialogModalityTest, TheOwnerWaitsDisabledAndIsActiveAgainAfter) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300);
    SetActiveWindow(owner);
    // Starts true, so the check after Run fails if the handler never read the state.
    bool enabledMeanwhile = true;
    HWND dialog = 0;
    handler = [&](HWND d, UINT m, WPARAM w, LPARAM) {
        if (m == WM_INITDIALOG) {
            dialog = d;
            enabledMeanwhile = IsWindowEnabled(owner);
            EXPECT_EQ(GetParent(d), owner) << "owned by it";
        }
        if (m == WM_COMMAND && w == IDOK) {
            // 5 is neither IDOK nor IDCANCEL, so Run can have it only from this call.
            EndDialog(d, 5);
            // The procedure still finishes the message: the dialog and its controls are there.
            EXPECT_TRUE(IsWindow(d));
            SetDlgItemText(d, kNameEdit, "after");
            char text[16];
            GetDlgItemText(d, kNameEdit, text, sizeof text);
            EXPECT_STREQ(text, "after");
            return TRUE;
        }
        return -1;
    };
    // The focus is in the edit, where Enter presses the default button and so brings the IDOK
    // command to the handler.
    Press(VK_RETURN);
    EXPECT_EQ(Run(Template(), owner), 5);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogModalityTest, NestedThreeDeepWithAMessageBoxInside) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400);
    SetActiveWindow(owner);
    std::vector<HWND> levels; // the outer dialog, the inner one
    std::vector<std::string> seen;
    // Adds one line to seen: the moment, each dialog from the outermost inwards, then the active
    // window. The list is checked for being empty before its last entry is read.
    auto state = [&](const char* when) {
        std::string s = when;
        for (HWND h : levels)
            s += IsWindowEnabled(h) ? " enabled" : " disabled";
        s += GetActiveWindow() == owner                              ? " owner-active"
             : !levels.empty() && GetActiveWindow() == levels.back() ? " inner-active"
                                                                     : " other-active";
        seen.push_back(s);
    };
    handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) {
            levels.push_back(d);
            // Posted and not sent, so the next level opens from the dialog's running loop and not
            // from within its initialisation.
            PostMessage(d, WM_USER, 0, 0);
        }
        if (m == WM_USER) {
            // With one level this is the outer dialog, which opens the inner one. That one's
            // WM_INITDIALOG makes the count two, so its own WM_USER opens the message box.
            if (levels.size() == 1) {
                platform::DialogBoxFromTemplate(session->Instance(), Template(), d, DialogProc, 0);
                // The inner dialog has ended, so its handle must go before state() asks about the
                // windows in the list.
                levels.pop_back();
                state("inner ended:");
            } else {
                int16_t r = MessageBox(d, "Three deep.", "Nested", MB_OKCANCEL);
                EXPECT_EQ(r, IDOK);
                state("box ended:");
            }
            return TRUE;
        }
        return -1;
    };
    SetWindowsHook(WH_MSGFILTER, Filter);
    // Enter ends the box, Escape the inner dialog, Escape the outer one.
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_EQ(Run(Template(), owner), IDCANCEL);
    // The innermost window ends first. After the box, the outer dialog is still disabled by the
    // inner one. In the second line "inner-active" means the last dialog in the list, which is by
    // then the outer one.
    std::vector<std::string> expected = {"box ended: disabled enabled inner-active",
                                         "inner ended: enabled inner-active"};
    EXPECT_EQ(seen, expected);
    bool boxHooked = false;
    for (const Hooked& h : hooked)
        boxHooked |= h.code == MSGF_MESSAGEBOX;
    EXPECT_TRUE(boxHooked) << "the message box's loop filters with MSGF_MESSAGEBOX";
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogModalityTest, AHandledDeactivationKeepsTheActivation) {
    struct Case {
        const char* name;
        UINT refused; // the message the procedure handles when wParam is 0; 0 for none
        bool byClick; // a click on another window of the program, else another application
        bool kept;
    } cases[] = {
        {"WM_NCACTIVATE against a click", WM_NCACTIVATE, true, true},
        {"WM_NCACTIVATE against another application", WM_NCACTIVATE, false, true},
        {"WM_ACTIVATE against a click", WM_ACTIVATE, true, true},
        {"WM_ACTIVATE against another application", WM_ACTIVATE, false, true},
        {"WM_ACTIVATEAPP against another application", WM_ACTIVATEAPP, false, true},
        {"WM_ACTIVATEAPP does not concern the program's own windows", WM_ACTIVATEAPP, true, false},
        {"nothing handled: the click activates", 0, true, false},
        {"nothing handled: the application lets go", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND other = Make(WS_POPUP | WS_VISIBLE, 400, 300, 200, 150);
        HWND dialog = 0;
        // No window of the test has this value, so a case that should keep the activation fails if
        // the dialog never gets to read it.
        HWND activeAfter = (HWND)-1;
        handler = [&](HWND d, UINT m, WPARAM w, LPARAM) {
            if (m == WM_INITDIALOG)
                dialog = d;
            // For these three messages a zero low word means that the activation is being lost.
            // Only that is handled with TRUE; gaining it takes the usual way.
            if (m == c.refused && LOWORD(w) == 0)
                return TRUE;
            if (m == WM_USER) {
                activeAfter = GetActiveWindow();
                EndDialog(d, 0);
                return TRUE;
            }
            return -1;
        };
        // Each run moves the display's clock on, so the input is planned from the present time.
        next = display().Now() + 10;
        if (c.byClick) {
            // The other window covers x 400 to 599 and y 300 to 449, so this point is inside it.
            ClickAt(500, 400);
        } else {
            platform::InputEvent e;
            e.kind = platform::InputKind::Deactivated;
            display().QueueInput(next, e);
            next += 10;
        }
        // Then ask: a key that the dialog cannot get when it lost the activation, so a timer.
        onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
            if (h == other && m == WM_TIMER)
                PostMessage(dialog, WM_USER, 0, 0);
        };
        // Due 20 after the time reached by the queued input, so the activation is read once the
        // click or the deactivation has had its effect.
        SetTimer(other, 1, next + 20 - display().Now(), nullptr);
        Run(Template());
        KillTimer(other, 1);
        // The function refers to this turn's windows, so it must not outlive them.
        onMessage = nullptr;
        if (c.kept)
            EXPECT_EQ(activeAfter, dialog);
        else
            EXPECT_NE(activeAfter, dialog);
        DestroyWindow(other);
    }
}

TEST_F(DialogModalityTest, ASystemModalDialogHoldsEverythingElse) {
    HWND saver = Saver();
    SetActiveWindow(saver);
    HWND dialog = 0;
    bool saverActivated = false;
    handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) {
            dialog = d;
            EXPECT_EQ(GetSysModalWindow(), d);
            PostMessage(d, WM_USER, 0, 0);
        }
        // A non-zero answer would name the window that was active before, meaning that the call
        // succeeded. Either sign shows that the saver got past the system-modal dialog.
        if (m == WM_USER)
            saverActivated = SetActiveWindow(saver) != 0 || GetActiveWindow() == saver;
        return -1;
    };
    ClickAt(5, 470); // on the saver, outside the dialog
    Type('x');       // typed while the pointer is over the saver
    Press(VK_RETURN);
    Forget();
    EXPECT_EQ(Run(Template(DS_SYSMODAL), saver), IDOK);
    EXPECT_FALSE(saverActivated);
    EXPECT_FALSE(Got(saver, WM_LBUTTONDOWN)) << "clicks on other windows go nowhere";
    EXPECT_FALSE(Got(saver, WM_KEYDOWN));
    EXPECT_FALSE(Got(saver, WM_CHAR));
    bool typed = false;
    for (const ControlEvent& e : controlEvents)
        typed |= e.id == kNameEdit && e.message == WM_CHAR && e.wParam == 'x';
    EXPECT_TRUE(typed) << "the keys reach the dialog";
    EXPECT_EQ(GetSysModalWindow(), 0);
    EXPECT_EQ(GetActiveWindow(), saver) << "the owner has the activation back";
}

TEST_F(DialogModalityTest, ANestedSystemModalDialogGivesTheOuterItsModalityBack) {
    HWND saver = Saver();
    SetActiveWindow(saver);
    std::vector<HWND> dialogs;
    std::vector<HWND> sysModal;
    handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) {
            dialogs.push_back(d);
            // Only the first dialog asks for a nested one; without this test each new dialog would
            // open another.
            if (dialogs.size() == 1)
                PostMessage(d, WM_USER, 0, 0);
        }
        if (m == WM_USER) {
            platform::DialogBoxFromTemplate(session->Instance(), Template(DS_SYSMODAL), d,
                                            DialogProc, 0);
            // Read as soon as the inner dialog returns, while the outer one is still running and
            // before its own end clears the system modality.
            sysModal.push_back(GetSysModalWindow());
            sysModal.push_back(GetActiveWindow());
            return TRUE;
        }
        return -1;
    };
    // The first Escape ends the inner dialog, the second the outer one.
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    Run(Template(DS_SYSMODAL), saver);
    ASSERT_EQ(dialogs.size(), 2u);
    // Both the system modality and the activation have to be back with the outer dialog, not with
    // the saver.
    EXPECT_EQ(sysModal, (std::vector<HWND>{dialogs[0], dialogs[0]}));
}

} // namespace
