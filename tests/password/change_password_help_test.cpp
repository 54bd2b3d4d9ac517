// Help in the Change Password dialog: the Help button and F1 open topic 9000 of the help file;
// help that cannot start says so; the dialog's end closes help when the latest Help opened it,
// and that carries over to the next opening.
#include "tests/password/dialog_fixture.h"

#include "common/app_instance.h"
#include "common/shared_texts.h"
#include "password/password_dialogs.h"
#include "platform/help/help_window.h"
#include "platform/kernel/faults.h"
#include "resources/resource_ids.h"
#include "shell/help_hook.h"

#include <filesystem>

namespace {

class ChangePasswordHelp : public PasswordDialogTest {
  protected:
    // The help file where the help engine looks for it, F1 hooked as the program hooks it.
    void StartWithHelp(const std::string& script) {
        std::filesystem::copy_file(HELP_FILE_PATH, windowsDir + "/tovrik.hlp");
        Start(script);
        HelpMessage = RegisterWindowMessage(SectionName);
        ASSERT_NE(HelpMessage, 0);
        hook_ = MakeProcInstance((FARPROC)HELPMESSAGEFILTERHOOKFUNCTION, Instance());
        SetWindowsHook(WH_MSGFILTER, (HOOKPROC)hook_);
    }
    void TearDown() override {
        if (hook_) {
            UnhookWindowsHook(WH_MSGFILTER, (HOOKPROC)hook_);
            FreeProcInstance(hook_);
        }
        platform::help::CloseHelpWindow();
        PasswordDialogTest::TearDown();
    }
    int16_t RunChangePassword() { return RunDialog(DLG_CHANGEPASSWORD, DLGCHANGEPASSWORD); }
    static HWND Dialog() { return GetParent(changePasswordControls.ok); }

    FARPROC hook_ = nullptr;
};

// The active window when it is a message box with `text` captioned `caption`.
bool MessageBoxUp(const char* text, const char* caption) {
    HWND box = GetActiveWindow();
    if (TextOf(box) != caption)
        return false;
    for (HWND child = GetWindow(box, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == text)
            return true;
    return false;
}

TEST_F(ChangePasswordHelp, TheHelpButtonOpensTheTopicAndCancelClosesIt) {
    StartWithHelp("at 1000 key alt+h\n");
    ProbeAt(1500, [] {
        EXPECT_NE(platform::help::HelpWindow(), 0);
        EXPECT_EQ(platform::help::HelpWindowTopic(), (uint32_t)PASSWORD_HELP_CONTEXT);
        EXPECT_TRUE(passwordHelpShown);
        SendMessage(Dialog(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RunChangePassword(), 0);
    EXPECT_EQ(platform::help::HelpWindow(), 0) << "HELP_QUIT was not sent";
    EXPECT_TRUE(passwordHelpShown);
}

TEST_F(ChangePasswordHelp, F1DoesWhatTheHelpButtonDoes) {
    StartWithHelp("at 1000 key f1\n");
    ProbeAt(1500, [] {
        EXPECT_EQ(platform::help::HelpWindowTopic(), (uint32_t)PASSWORD_HELP_CONTEXT);
        SendMessage(Dialog(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RunChangePassword(), 0);
    EXPECT_EQ(platform::CallCount("WinHelp"), 2u) << "HELP_CONTEXT, then HELP_QUIT";
}

TEST_F(ChangePasswordHelp, F1InTheEnterPasswordDialogDoesNothing) {
    StartWithHelp("at 1000 key f1\nat 1500 key escape\n");
    EXPECT_EQ(RunDialog(DLG_GETPASSWORD, DLGGETPASSWORD), 0);
    EXPECT_EQ(platform::CallCount("WinHelp"), 0u);
}

TEST_F(ChangePasswordHelp, HelpThatCannotStartSaysSoAndIsNotQuit) {
    StartWithHelp("at 1000 key alt+h\nat 2000 key enter\nat 3000 key escape\n");
    platform::FailNthCall("WinHelp", 1);
    bool told = false;
    ProbeAt(1500, [&] { told = MessageBoxUp(HelpMemoryText, SaverCaption); });
    EXPECT_EQ(RunChangePassword(), 0);
    EXPECT_TRUE(told) << "no message box with the help-memory text";
    EXPECT_FALSE(passwordHelpShown);
    EXPECT_EQ(platform::CallCount("WinHelp"), 1u) << "HELP_QUIT after help that never started";
}

// The second Help fails: its result is the one that counts, so the end sends no HELP_QUIT and
// the help window the first one opened stays.
TEST_F(ChangePasswordHelp, OnlyTheLatestHelpCounts) {
    StartWithHelp("at 1000 key alt+h\nat 1200 key alt+h\nat 2000 key enter\n");
    platform::FailNthCall("WinHelp", 2);
    ProbeAt(1100, [] { SetActiveWindow(Dialog()); });
    ProbeAt(3000, [] {
        EXPECT_FALSE(passwordHelpShown);
        SendMessage(Dialog(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RunChangePassword(), 0);
    EXPECT_EQ(platform::CallCount("WinHelp"), 2u);
    EXPECT_NE(platform::help::HelpWindow(), 0);
}

// Help shown in one opening makes the next opening's end send HELP_QUIT, even without Help.
TEST_F(ChangePasswordHelp, TheLatestResultCarriesOverToTheNextOpening) {
    StartWithHelp("at 1000 key alt+h\n");
    ProbeAt(1500, [] {
        SetActiveWindow(Dialog());
        SendMessage(Dialog(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(RunChangePassword(), 0);
    ASSERT_EQ(platform::CallCount("WinHelp"), 2u);

    ProbeAt(2500, [] { SendMessage(Dialog(), WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(RunChangePassword(), 0);
    EXPECT_EQ(platform::CallCount("WinHelp"), 3u) << "no HELP_QUIT at the second end";
}

// A successful change ends the dialog, stores the password, and then closes help.
TEST_F(ChangePasswordHelp, ASuccessfulChangeClosesHelpToo) {
    StartWithHelp("at 1000 key alt+h\nat 1600 type dune\nat 1700 key tab\nat 1800 type dune\n"
                  "at 1900 key enter\n");
    ProbeAt(1500, [] {
        SetActiveWindow(Dialog());
        SetFocus(changePasswordControls.newEdit);
    });
    EXPECT_EQ(RunChangePassword(), 1);
    EXPECT_EQ(StoredValue(), Encoded("dune"));
    EXPECT_EQ(platform::help::HelpWindow(), 0);
}

} // namespace
