// The Enter Password and Incorrect Password dialogs through the dialog manager: what they show,
// which answers end them with what, how they keep the activation and which system commands they
// swallow.
#include "tests/password/dialog_fixture.h"

#include "common/shared_texts.h"
#include "password/password_dialogs.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "resources/resource_ids.h"

#include <vector>

namespace {

class EnterPassword : public PasswordDialogTest {
  protected:
    // The saver's stand-in: a full-screen topmost window owning the dialog.
    HWND MakeSaver() {
        return MakeWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                          WS_EX_TOPMOST);
    }
    int16_t RunEnterPassword(HWND owner) {
        return RunDialog(DLG_GETPASSWORD, DLGGETPASSWORD, owner);
    }
};

struct AnswerCase {
    const char* name;
    const char* stored; // typed form; nullptr: none stored
    const char* keys;   // script lines, from 1000 on
    int16_t result;
    bool incorrectShown;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class EnterPasswordAnswer : public EnterPassword,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(EnterPasswordAnswer, EndsWithItsResult) {
    const AnswerCase& c = GetParam();
    Start(std::string(c.keys) + "at 9000 key escape\nat 9100 key escape\n");
    if (c.stored)
        StorePassword(c.stored);
    HWND saver = MakeSaver();
    bool incorrectShown = false;
    // The Incorrect Password dialog, when it comes, is up at 2500 and the answer's keys end it.
    ProbeAt(2500, [&] {
        HWND active = GetActiveWindow();
        incorrectShown = incorrectPasswordOpen && active != 0 &&
                         GetDlgItem(active, ID_PASSWORD) == 0 && TextOf(active) == SaverCaption;
    });
    EXPECT_EQ(RunEnterPassword(saver), c.result);
    EXPECT_EQ(incorrectShown, c.incorrectShown);
    EXPECT_FALSE(incorrectPasswordOpen);
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0) << "a callable instance was not freed";
}

const AnswerCase AnswerCases[] = {
    {"RightPasswordAndEnter", "grain", "at 1000 type grain\nat 1100 key enter\n", 1, false},
    {"RightPasswordInAnotherCase", "Grain", "at 1000 type gRAIN\nat 1100 key enter\n", 1, false},
    {"RightPasswordAndOkPressed", "grain",
     "at 1000 type grain\nat 1100 key tab\nat 1200 key space\n", 1, false},
    {"EmptyEntryWhenNoneIsStored", nullptr, "at 1000 key enter\n", 1, false},
    {"EmptyEntryWhenOneIsStored", "grain", "at 1000 key enter\nat 3000 key enter\n", 0, true},
    {"WrongPasswordClosedWithEnter", "grain",
     "at 1000 type grit\nat 1100 key enter\nat 3000 key enter\n", 0, true},
    {"WrongPasswordClosedWithEscape", "grain",
     "at 1000 type grit\nat 1100 key enter\nat 3000 key escape\n", 0, true},
    {"WrongPasswordClosedWithOk", "grain",
     "at 1000 type grit\nat 1100 key enter\nat 3000 key space\n", 0, true},
    {"CancelWithEscape", "grain", "at 1000 type grain\nat 1100 key escape\n", 0, false},
    {"TwentyFirstCharacterIsNotTaken", "abcdefghijklmnopqrst",
     "at 1000 type abcdefghijklmnopqrstu\nat 1100 key enter\n", 1, false},
};

INSTANTIATE_TEST_SUITE_P(Dialog, EnterPasswordAnswer, ::testing::ValuesIn(AnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnterPassword, ShowsTheSaversTitleCentredWithTheFocusInTheEdit) {
    Start("at 2000 key escape\n");
    HWND saver = MakeSaver();
    ProbeAt(1000, [] {
        HWND dialog = GetActiveWindow();
        ASSERT_NE(GetDlgItem(dialog, ID_PASSWORD), 0);
        EXPECT_EQ(TextOf(dialog), "Orv Grainfall");
        EXPECT_EQ(FocusIdIn(dialog), ID_PASSWORD);
        EXPECT_EQ((HICON)SendDlgItemMessage(dialog, ID_ALERTICON, STM_GETICON, 0, 0),
                  LoadIcon(0, IDI_EXCLAMATION));
        EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND) &
                      (MF_GRAYED | MF_DISABLED),
                  (UINT)(MF_GRAYED | MF_DISABLED));
        RECT r;
        GetWindowRect(dialog, &r);
        const int width = r.right - r.left, height = r.bottom - r.top;
        EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2);
        EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetSysModalWindow(), dialog);
    });
    EXPECT_EQ(RunEnterPassword(saver), 0);
}

TEST_F(EnterPassword, TheStoredPasswordIsReadAfreshOnEveryOk) {
    Start("at 1000 type dune\nat 1100 key enter\n");
    StorePassword("grain");
    HWND saver = MakeSaver();
    ProbeAt(500, [this] { StorePassword("dune"); });
    EXPECT_EQ(RunEnterPassword(saver), 1);
}

// While it is up alone it keeps the activation: another window cannot take it, a click on the
// saver does nothing, and Alt+F4 does not close it.
TEST_F(EnterPassword, KeepsTheActivationWhileUpAlone) {
    Start("at 1200 key alt+f4\nat 1300 click left 5 5\n"
          "at 1400 type grain\nat 1500 key enter\n");
    StorePassword("grain");
    HWND saver = MakeSaver();
    HWND other = MakeWindow(0, 0, 40, 40);
    HWND dialog = 0;
    ProbeAt(1000, [&] {
        dialog = GetActiveWindow();
        SetActiveWindow(other);
        EXPECT_EQ(GetActiveWindow(), dialog);
        SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        SendMessage(dialog, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
        SendMessage(dialog, WM_SYSCOMMAND, SC_TASKLIST, 0);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(GetActiveWindow(), dialog);
    });
    ProbeAt(1350, [&] {
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(GetActiveWindow(), dialog);
    });
    // The typed password after all that still goes into the same dialog.
    EXPECT_EQ(RunEnterPassword(saver), 1);
}

// The Incorrect Password dialog takes the activation from it, and gives it back when it ends.
TEST_F(EnterPassword, LetsTheIncorrectPasswordDialogTakeTheActivation) {
    Start("at 1000 type grit\nat 1100 key enter\nat 3000 key enter\n");
    StorePassword("grain");
    HWND saver = MakeSaver();
    ProbeAt(2000, [] {
        HWND incorrect = GetActiveWindow();
        ASSERT_NE(incorrect, 0);
        HWND enter = GetWindow(incorrect, GW_OWNER);
        ASSERT_NE(GetDlgItem(enter, ID_PASSWORD), 0) << "not owned by the Enter Password dialog";
        EXPECT_EQ(TextOf(incorrect), "Orv Grainfall");
        EXPECT_EQ((HICON)SendDlgItemMessage(incorrect, ID_ALERTICON, STM_GETICON, 0, 0),
                  LoadIcon(0, IDI_HAND));
        EXPECT_EQ(GetSysModalWindow(), incorrect);
        EXPECT_FALSE(incorrectPasswordEnding);
        // It keeps the activation in turn.
        SetActiveWindow(enter);
        EXPECT_EQ(GetActiveWindow(), incorrect);
    });
    EXPECT_EQ(RunEnterPassword(saver), 0);
    EXPECT_TRUE(incorrectPasswordEnding);
}

// Opening the Incorrect Password dialog can fail at its callable instance or at its creation;
// the wrong entry is refused all the same, at once.
struct IncorrectFailureCase {
    const char* point;
    unsigned nth;
};

void PrintTo(const IncorrectFailureCase& c, std::ostream* os) {
    *os << c.point << ':' << c.nth;
}

class IncorrectPasswordCannotOpen : public EnterPassword,
                                    public ::testing::WithParamInterface<IncorrectFailureCase> {};

TEST_P(IncorrectPasswordCannotOpen, TheEntryIsStillRefused) {
    Start("at 1000 type grit\nat 1100 key enter\nat 5000 key escape\n");
    StorePassword("grain");
    HWND saver = MakeSaver();
    // The first call of each is the Enter Password dialog's own.
    platform::FailNthCall(GetParam().point, GetParam().nth);
    bool shown = false;
    ProbeAt(1500, [&] { shown = IsWindow(GetActiveWindow()) && GetActiveWindow() != saver; });
    EXPECT_EQ(RunEnterPassword(saver), 0);
    EXPECT_FALSE(shown) << "the dialog was still up after the wrong entry";
    EXPECT_FALSE(incorrectPasswordOpen);
    EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialog, IncorrectPasswordCannotOpen,
                         ::testing::Values(IncorrectFailureCase{"MakeProcInstance", 2},
                                           IncorrectFailureCase{"DialogBox", 2}));

// What each procedure answers, which the dialog manager turns into a kept activation or a
// system command not carried out. The command is compared whole: its low four bits are not
// masked off.
struct AnswerRow {
    const char* dialog; // "enter" or "incorrect"
    UINT message;
    WPARAM wParam;
    BOOL incorrectOpen; // incorrectPasswordOpen for the Enter dialog
    BOOL ending;        // incorrectPasswordEnding for the Incorrect dialog
    bool handled;       // non-zero answer
};

TEST_F(EnterPassword, EachProcedureAnswersAsItsTableSays) {
    const AnswerRow rows[] = {
        {"enter", WM_ACTIVATE, WA_INACTIVE, FALSE, FALSE, true},
        {"enter", WM_ACTIVATE, WA_INACTIVE, TRUE, FALSE, false},
        {"enter", WM_ACTIVATE, WA_ACTIVE, FALSE, FALSE, false},
        {"enter", WM_ACTIVATEAPP, 0, FALSE, FALSE, true},
        {"enter", WM_ACTIVATEAPP, 0, TRUE, FALSE, false},
        {"enter", WM_ACTIVATEAPP, 1, FALSE, FALSE, false},
        {"enter", WM_NCACTIVATE, FALSE, FALSE, FALSE, true},
        {"enter", WM_NCACTIVATE, FALSE, TRUE, FALSE, false},
        {"enter", WM_NCACTIVATE, TRUE, FALSE, FALSE, false},
        {"enter", WM_SYSCOMMAND, SC_NEXTWINDOW, FALSE, FALSE, true},
        {"enter", WM_SYSCOMMAND, SC_NEXTWINDOW, TRUE, FALSE, false},
        {"enter", WM_SYSCOMMAND, SC_PREVWINDOW, FALSE, FALSE, true},
        {"enter", WM_SYSCOMMAND, SC_PREVWINDOW, TRUE, FALSE, false},
        {"enter", WM_SYSCOMMAND, SC_CLOSE, FALSE, FALSE, true},
        {"enter", WM_SYSCOMMAND, SC_CLOSE, TRUE, FALSE, true},
        {"enter", WM_SYSCOMMAND, SC_TASKLIST, FALSE, FALSE, true},
        {"enter", WM_SYSCOMMAND, SC_HOTKEY, FALSE, FALSE, true},
        {"enter", WM_SYSCOMMAND, SC_CLOSE | 1, FALSE, FALSE, false},
        {"enter", WM_SYSCOMMAND, SC_MOVE, FALSE, FALSE, false},
        {"enter", WM_SYSCOMMAND, SC_KEYMENU, FALSE, FALSE, false},
        {"enter", WM_SYSCOMMAND, SC_SCREENSAVE, FALSE, FALSE, false},
        {"enter", WM_COMMAND, ID_PASSWORD, FALSE, FALSE, false},
        {"enter", WM_PAINT, 0, FALSE, FALSE, false},
        {"incorrect", WM_NCACTIVATE, FALSE, FALSE, FALSE, true},
        {"incorrect", WM_NCACTIVATE, FALSE, FALSE, TRUE, false},
        {"incorrect", WM_NCACTIVATE, TRUE, FALSE, FALSE, false},
        {"incorrect", WM_ACTIVATE, WA_INACTIVE, FALSE, FALSE, false},
        {"incorrect", WM_SYSCOMMAND, SC_NEXTWINDOW, FALSE, FALSE, true},
        {"incorrect", WM_SYSCOMMAND, SC_PREVWINDOW, FALSE, FALSE, true},
        {"incorrect", WM_SYSCOMMAND, SC_TASKLIST, FALSE, FALSE, true},
        {"incorrect", WM_SYSCOMMAND, SC_HOTKEY, FALSE, FALSE, true},
        {"incorrect", WM_SYSCOMMAND, SC_CLOSE, FALSE, FALSE, false},
        {"incorrect", WM_SYSCOMMAND, SC_TASKLIST | 2, FALSE, FALSE, false},
        {"incorrect", WM_SYSCOMMAND, SC_MOVE, FALSE, FALSE, false},
        {"incorrect", WM_PAINT, 0, FALSE, FALSE, false},
    };
    for (const AnswerRow& row : rows) {
        incorrectPasswordOpen = row.incorrectOpen;
        incorrectPasswordEnding = row.ending;
        bool enter = std::string(row.dialog) == "enter";
        BOOL answer = enter ? DLGGETPASSWORD(0, row.message, row.wParam, 0)
                            : DLGINVALIDPASSWORD(0, row.message, row.wParam, 0);
        EXPECT_EQ(answer != 0, row.handled)
            << row.dialog << " message 0x" << std::hex << row.message << " wParam 0x" << row.wParam
            << " open " << row.incorrectOpen << " ending " << row.ending;
    }
}

} // namespace
