// The F1 hook through the platform's message-filter chain, as a dialog's modal loop calls it.
#include "tests/shell/saver_test_platform.h"

#include "shell/help_hook.h"
#include "shell/shell_state.h"

#include <vector>

namespace {

std::vector<MSG> reachedBehind; // what the hook handed on to the hook installed before it

// Copies the message, since the pointer is the caller's, and returns 0, which leaves the message
// unconsumed.
LRESULT CALLBACK RecordingHook(int16_t code, WPARAM wParam, LPARAM lParam) {
    (void)code;
    (void)wParam;
    reachedBehind.push_back(*(const MSG*)lParam);
    return 0;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Builds three nested windows, dialog over group over control, and a chain of two hooks in which
// the recording hook is reached only when the hook under test hands a message on.
class HelpHook : public SaverTestPlatform {
  protected:
    void SetUp() override {
        SaverTestPlatform::SetUp();
        reachedBehind.clear();
        WNDCLASS cls = {};
        cls.lpfnWndProc = PlainProc;
        cls.hInstance = instance;
        cls.lpszClassName = "HelpHookTest";
        ASSERT_NE(RegisterClass(&cls), 0);
        dialog = CreateWindowEx(0, "HelpHookTest", "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, 0,
                                0, instance, 0);
        group = CreateWindowEx(0, "HelpHookTest", "", WS_CHILD | WS_VISIBLE, 5, 5, 200, 100, dialog,
                               0, instance, 0);
        control = CreateWindowEx(0, "HelpHookTest", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, group,
                                 0, instance, 0);
        ASSERT_TRUE(dialog && group && control);
        HelpMessage = RegisterWindowMessage("ScreenSaver.Help hook test");
        ASSERT_NE(HelpMessage, 0);
        behind = SetWindowsHook(WH_MSGFILTER, RecordingHook);
        // The hook installed last is called first, so it goes in after the recorder. The value
        // returned is the hook before it, which is needed for handing messages on.
        NextHelpHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    }

    void TearDown() override {
        UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
        UnhookWindowsHook(WH_MSGFILTER, RecordingHook);
        SaverTestPlatform::TearDown();
    }

    static MSG Message(HWND hwnd, UINT message, WPARAM wParam) {
        MSG msg = {};
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        return msg;
    }

    // Help messages waiting in the queue, by window, removed.
    std::vector<HWND> TakeHelpMessages() {
        std::vector<HWND> targets;
        MSG msg;
        // Window 0 means any window of this task, and the equal bounds pick help messages alone.
        while (PeekMessage(&msg, 0, HelpMessage, HelpMessage, PM_REMOVE))
            targets.push_back(msg.hwnd);
        return targets;
    }

    HWND dialog = 0, group = 0, control = 0;
    HOOKPROC behind = 0;
};

// The control's direct parent is the group, so one step up would be too short; the message has to
// reach the dialog. TRUE tells the modal loop to drop the key.
TEST_F(HelpHook, F1OnANestedControlPostsHelpOnceToTheDialogAndIsConsumed) {
    MSG f1 = Message(control, WM_KEYDOWN, VK_F1);
    EXPECT_TRUE(CallMsgFilter(&f1, MSGF_DIALOGBOX));
    EXPECT_EQ(TakeHelpMessages(), std::vector<HWND>{dialog});
    EXPECT_TRUE(reachedBehind.empty());
}

TEST_F(HelpHook, F1OnTheDialogItselfGoesToTheDialog) {
    MSG f1 = Message(dialog, WM_KEYDOWN, VK_F1);
    EXPECT_TRUE(CallMsgFilter(&f1, MSGF_DIALOGBOX));
    EXPECT_EQ(TakeHelpMessages(), std::vector<HWND>{dialog});
}

TEST_F(HelpHook, OtherKeysAndTheReleaseOfF1AreHandedOn) {
    // Message and key must both match: a release, a neighbouring key and a system key do not
    // count, and neither does WM_CHAR, where VK_F1's value 0x70 is simply the letter p.
    const MSG others[] = {Message(control, WM_KEYUP, VK_F1), Message(control, WM_KEYDOWN, VK_F2),
                          Message(control, WM_CHAR, VK_F1), Message(control, WM_SYSKEYDOWN, VK_F1)};
    for (MSG msg : others) {
        reachedBehind.clear();
        EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
        ASSERT_EQ(reachedBehind.size(), 1u);
        EXPECT_EQ(reachedBehind[0].message, msg.message);
    }
    EXPECT_TRUE(TakeHelpMessages().empty());
}

TEST_F(HelpHook, F1WhileAMenuIsTrackedPostsNothingAndGoesBackToTheLoop) {
    MSG f1 = Message(control, WM_KEYDOWN, VK_F1);
    // Calls the hook directly with the menu code. It returns 0 without handing the message on, so
    // the menu's loop still gets F1.
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_MENU, 0, (LPARAM)&f1), 0);
    EXPECT_TRUE(TakeHelpMessages().empty());
    EXPECT_TRUE(reachedBehind.empty());
}

TEST_F(HelpHook, NegativeCodesAreHandedOn) {
    MSG f1 = Message(control, WM_KEYDOWN, VK_F1);
    // A negative code means that the hook must pass the message on unexamined, even for F1.
    HELPMESSAGEFILTERHOOKFUNCTION(-1, 0, (LPARAM)&f1);
    EXPECT_EQ(reachedBehind.size(), 1u);
    EXPECT_TRUE(TakeHelpMessages().empty());
}

TEST_F(HelpHook, F1WithoutAWindowIsConsumedAndPostsNothing) {
    MSG f1 = Message(0, WM_KEYDOWN, VK_F1);
    // Without a window there is no dialog to post to, but the key is still reported as handled.
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, (LPARAM)&f1), 1);
    EXPECT_TRUE(TakeHelpMessages().empty());
}

} // namespace
