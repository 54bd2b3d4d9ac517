// The keyboard interface of a running dialog: tab order, groups, mnemonics, Enter and Escape,
// the default push button, and the modal loop's message-filter hook.
#include "tests/platform/user/dialogs/dialog_fixture.h"

namespace {

// Queues a script of keystrokes, runs a modal dialog over it and compares what the fixture
// recorded: the focus after each key, the commands, the messages to the controls and the calls of
// the hook. The keys go in before Run, which returns only when the dialog has ended, so a script
// closes with a key that ends it unless the handler calls EndDialog itself. The handler lambdas
// change the dialog during WM_INITDIALOG and answer -1 to what they leave alone.
class DialogKeyboardTest : public DialogTest {};

Stroke Tab() {
    return {VK_TAB};
}
Stroke BackTab() {
    return {VK_TAB, true};
}
// A letter's virtual-key code is its capital, so 'g' gives the code of 'G' while the character
// stays 'g'. The sum holds for lower-case letters only.
Stroke Alt(char c) {
    return {(uint16_t)(c - 'a' + 'A'), false, true, c};
}
// Differs from Alt() only in the modifier: in the edit, Alt('g') moves to the green button while
// Letter('g') leaves the focus where it is.
Stroke Letter(char c) {
    return {(uint16_t)(c - 'a' + 'A'), false, false, c};
}
Stroke Down() {
    return {VK_DOWN};
}
Stroke Up() {
    return {VK_UP};
}

TEST_F(DialogKeyboardTest, WhereTheFocusGoes) {
    // Each case starts a new dialog with the focus on the name edit. The radio group is one tab
    // stop, so six Tabs pass the check box, the red button, OK, Cancel and Help and come back to
    // the edit. With blue disabled, Down from green skips it and wraps to red.
    struct Case {
        const char* name;
        std::vector<Stroke> keys;
        std::vector<int16_t> focus; // after each key
        bool blueDisabled = false;
    } cases[] = {
        {"Tab visits the tab stops in template order and wraps",
         {Tab(), Tab(), Tab(), Tab(), Tab(), Tab()},
         {kLoudCheck, kRedRadio, IDOK, IDCANCEL, kHelpButton, kNameEdit}},
        {"Shift+Tab goes back, round the start", {BackTab(), BackTab()}, {kHelpButton, IDCANCEL}},
        {"arrows stay inside the group and wrap",
         {Tab(), Tab(), Down(), Down(), Down(), Up()},
         {kLoudCheck, kRedRadio, kGreenRadio, kBlueRadio, kRedRadio, kBlueRadio}},
        {"a disabled control is passed over",
         {Tab(), Tab(), Down(), Down()},
         {kLoudCheck, kRedRadio, kGreenRadio, kRedRadio},
         true},
        {"arrows in a one-control group stay", {Tab(), Down()}, {kLoudCheck, kLoudCheck}},
        {"a label's mnemonic moves to the control after it",
         {Tab(), Alt('n')},
         {kLoudCheck, kNameEdit}},
        {"Alt+letter anywhere, a plain letter where characters are not wanted",
         {Alt('g'), Letter('b'), Letter('r')},
         {kGreenRadio, kBlueRadio, kRedRadio}},
        {"a plain letter in the edit is typed, not a mnemonic", {Letter('g')}, {kNameEdit}},
        {"the mnemonic of a disabled control does nothing",
         {Tab(), Alt('b')},
         {kLoudCheck, kLoudCheck},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so entries left from the case before would shift the
        // comparison.
        focusAfterKeys.clear();
        handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
            // Done at initialisation, so that the control is already disabled when the first key
            // is handled.
            if (m == WM_INITDIALOG && c.blueDisabled)
                EnableWindow(GetDlgItem(d, kBlueRadio), FALSE);
            return -1;
        };
        for (const Stroke& k : c.keys)
            Press(k.vk, k.shift, k.alt, false, k.ch);
        // Ends the dialog after the script; without it Run would not return.
        Press(VK_ESCAPE);
        EXPECT_EQ(Run(Template()), IDCANCEL);
        // The closing Escape can add an entry, so the record may be longer than the script and is
        // cut to its length. A shorter one has to stop here, because resize would fill it up with
        // zeros.
        ASSERT_GE(focusAfterKeys.size(), c.keys.size());
        focusAfterKeys.resize(c.keys.size());
        EXPECT_EQ(focusAfterKeys, c.focus);
    }
}

TEST_F(DialogKeyboardTest, WhatEndsTheDialog) {
    // The dialog starts in the edit with OK as the default. Two Shift+Tabs go to Help and then
    // Cancel, so Enter there answers IDCANCEL although OK is the template's default.
    struct Case {
        const char* name;
        std::vector<Stroke> keys;
        int16_t result;
        int16_t defId = 0; // DM_SETDEFID at initialisation when not 0
        bool okDisabled = false;
    } cases[] = {
        {"Enter in the edit presses the default button", {{VK_RETURN}}, IDOK},
        {"Enter on a push button presses that one", {BackTab(), BackTab(), {VK_RETURN}}, IDCANCEL},
        {"Escape is Cancel", {{VK_ESCAPE}}, IDCANCEL},
        {"DM_SETDEFID moves what Enter presses", {{VK_RETURN}}, IDCANCEL, IDCANCEL},
        {"a disabled default button is not pressed", {{VK_RETURN}, {VK_ESCAPE}}, IDCANCEL, 0, true},
        {"a push button's mnemonic presses it", {Alt('h'), {VK_ESCAPE}}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
            if (m == WM_INITDIALOG) {
                if (c.defId)
                    SendMessage(d, DM_SETDEFID, (WPARAM)c.defId, 0);
                if (c.okDisabled)
                    EnableWindow(GetDlgItem(d, IDOK), FALSE);
            }
            return -1;
        };
        for (const Stroke& k : c.keys)
            Press(k.vk, k.shift, k.alt, false, k.ch);
        EXPECT_EQ(Run(Template()), c.result);
        // The case is picked by the word in its name, so a new case with that word gets this check
        // too. Help's command leaves the dialog open, and Cancel comes from the Escape after it.
        if (std::string(c.name).find("mnemonic") != std::string::npos) {
            EXPECT_EQ(commands, (std::vector<WPARAM>{(WPARAM)kHelpButton, IDCANCEL}));
        }
        if (c.okDisabled) {
            EXPECT_EQ(commands, (std::vector<WPARAM>{IDCANCEL})) << "OK was never pressed";
        }
    }
}

TEST_F(DialogKeyboardTest, TheDefaultFrameFollowsTheFocus) {
    // Tab to the check box, the radio group, OK (the default already), Cancel (it takes the
    // frame), Help, and round to the edit (OK gets the frame back).
    for (int i = 0; i < 6; ++i)
        Press(VK_TAB);
    Press(VK_ESCAPE);
    Run(Template());
    // The order counts: the old button has to lose the frame before the new one gets it, so that
    // two never show it at once.
    std::vector<std::pair<int16_t, WPARAM>> styles; // control, BM_SETSTYLE style, in order
    for (const ControlEvent& e : controlEvents)
        if (e.message == BM_SETSTYLE)
            styles.push_back({e.id, e.wParam});
    // Three pairs for six Tabs. The moves to the check box, the radio group and OK change nothing,
    // since OK has the frame all along; Cancel, Help and the return to the edit each take it from
    // one button and give it to another.
    std::vector<std::pair<int16_t, WPARAM>> expected = {
        {IDOK, BS_PUSHBUTTON},           {IDCANCEL, BS_DEFPUSHBUTTON}, {IDCANCEL, BS_PUSHBUTTON},
        {kHelpButton, BS_DEFPUSHBUTTON}, {kHelpButton, BS_PUSHBUTTON}, {IDOK, BS_DEFPUSHBUTTON},
    };
    EXPECT_EQ(styles, expected);
}

TEST_F(DialogKeyboardTest, DmSetDefIdMovesTheFrameAndDmGetDefIdReportsIt) {
    LRESULT before = 0, after = 0;
    std::vector<std::pair<int16_t, WPARAM>> styles;
    handler = [&](HWND d, UINT m, WPARAM, LPARAM) {
        if (m == WM_INITDIALOG) {
            before = SendMessage(d, DM_GETDEFID, 0, 0);
            // Drops the messages from the dialog's creation, leaving only those that DM_SETDEFID
            // causes.
            controlEvents.clear();
            SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
            after = SendMessage(d, DM_GETDEFID, 0, 0);
            // Collected before EndDialog, so that nothing sent while closing is counted.
            for (const ControlEvent& e : controlEvents)
                if (e.message == BM_SETSTYLE)
                    styles.push_back({e.id, e.wParam});
            EndDialog(d, 0);
        }
        return -1;
    };
    Run(Template());
    // The low word is the button's id, the high word the mark that there is one.
    EXPECT_EQ(before, MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_EQ(after, MAKELRESULT(IDCANCEL, DC_HASDEFID));
    EXPECT_EQ(styles, (std::vector<std::pair<int16_t, WPARAM>>{{IDOK, BS_PUSHBUTTON},
                                                               {IDCANCEL, BS_DEFPUSHBUTTON}}));
}

TEST_F(DialogKeyboardTest, TheModalLoopHandsEveryMessageToTheHookFirst) {
    dropF1 = true;
    int f1Seen = 0, f2Seen = 0;
    // F1 is the key to be dropped and F2 the one to compare with: if F2 did not arrive either, a
    // missing F1 would prove nothing.
    Press(VK_F1);
    Press(VK_F2);
    Press(VK_ESCAPE);
    EXPECT_EQ(Run(Template()), IDCANCEL);
    for (const ControlEvent& e : controlEvents) {
        f1Seen += e.message == WM_KEYDOWN && e.wParam == VK_F1;
        f2Seen += e.message == WM_KEYDOWN && e.wParam == VK_F2;
    }
    EXPECT_EQ(f1Seen, 0) << "the hook dropped F1";
    EXPECT_EQ(f2Seen, 1) << "other keys reach the focused control";
    // Starts false when the hook was never called, so an empty record cannot pass.
    bool allDialogBox = !hooked.empty();
    bool keyUps = false;
    for (const Hooked& h : hooked) {
        allDialogBox &= h.code == MSGF_DIALOGBOX;
        keyUps |= h.message == WM_KEYUP;
    }
    EXPECT_TRUE(allDialogBox);
    EXPECT_TRUE(keyUps) << "the hook sees every message, not only key-downs";
}

} // namespace
