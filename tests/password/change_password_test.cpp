// The Change Password dialog through the dialog manager: a scripted user types into it, and
// after each step of a case the enabled state of the controls, the default button, the focus and
// what the edits hold are checked; at the end, the dialog's result and the stored password.
#include "tests/password/dialog_fixture.h"

#include "common/shared_texts.h"
#include "password/password_dialogs.h"
#include "resources/resource_ids.h"

#include <sstream>
#include <vector>

namespace {

// What the dialog shows after a step. A message box, when one is up, is what the step checks.
struct Expect {
    bool oldEnabled;
    bool newEnabled; // New, Retype and their labels alike
    bool okEnabled;
    int defaultId;
    int focusId;
    int oldLength, newLength, retypeLength;
    const char* messageBoxText = nullptr; // non-null: a message box with this text is up
};

struct Step {
    const char* keys; // script actions without times, separated by ';'
    Expect expect;
};

struct ChangeCase {
    const char* name;
    const char* stored; // typed form of the stored password; nullptr: none stored
    std::vector<Step> steps;
    const char* finish; // the keys that end the dialog
    int16_t result;
    const char* storedAfter; // typed form of what must be stored then; nullptr: as before
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Each step's keys start a second apart; each probe runs just before the next step.
const uint32_t StepSpacing = 1000;
const uint32_t ProbeOffset = 900;

std::string TimedScript(const std::vector<std::string>& stepKeys) {
    std::ostringstream script;
    for (size_t i = 0; i < stepKeys.size(); ++i) {
        uint32_t at = (uint32_t)(i + 1) * StepSpacing;
        std::istringstream keys(stepKeys[i]);
        std::string action;
        while (std::getline(keys, action, ';')) {
            if (action.empty())
                continue;
            script << "at " << at << ' ' << action << '\n';
            at += 20;
        }
    }
    // Whatever went wrong, the dialog does not outlive the case.
    uint32_t last = (uint32_t)(stepKeys.size() + 2) * StepSpacing;
    script << "at " << last << " key escape\nat " << last + 100 << " key escape\n";
    return script.str();
}

bool HasChildWithText(HWND window, const std::string& text) {
    for (HWND child = GetWindow(window, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == text)
            return true;
    return false;
}

// The message box shows the stock stop icon in one of its static controls.
bool HasStopIcon(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = "";
        GetClassName(child, cls, sizeof cls);
        if (lstrcmpi(cls, "Static") == 0 &&
            (HICON)SendMessage(child, STM_GETICON, 0, 0) == LoadIcon(0, IDI_HAND))
            return true;
    }
    return false;
}

const int NewAndRetype[] = {ID_NEWPASSWORD, ID_NEWLABEL, ID_RETYPEPASSWORD, ID_RETYPELABEL};

void CheckStep(HWND dialog, const Expect& e, size_t step) {
    SCOPED_TRACE("after step " + std::to_string(step));
    HWND active = GetActiveWindow();
    if (e.messageBoxText) {
        ASSERT_NE(active, dialog) << "no message box is up";
        EXPECT_EQ(TextOf(active), ChangePasswordCaption);
        EXPECT_EQ(GetWindow(active, GW_OWNER), dialog);
        EXPECT_TRUE(HasChildWithText(active, e.messageBoxText));
        EXPECT_TRUE(HasStopIcon(active));
        return;
    }
    ASSERT_EQ(active, dialog) << "the Change Password dialog is not the active window";
    EXPECT_EQ(StateOf(dialog, ID_OLDPASSWORD).enabled, e.oldEnabled);
    EXPECT_EQ(StateOf(dialog, ID_OLDLABEL).enabled, e.oldEnabled);
    for (int id : NewAndRetype)
        EXPECT_EQ(StateOf(dialog, id).enabled, e.newEnabled) << "control " << id;
    EXPECT_EQ(StateOf(dialog, IDOK).enabled, e.okEnabled);
    EXPECT_TRUE(StateOf(dialog, IDCANCEL).enabled);
    EXPECT_EQ(DefaultButtonOf(dialog), e.defaultId);
    EXPECT_EQ(FocusIdIn(dialog), e.focusId);
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, ID_OLDPASSWORD)), e.oldLength);
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, ID_NEWPASSWORD)), e.newLength);
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, ID_RETYPEPASSWORD)), e.retypeLength);
}

class ChangePassword : public PasswordDialogTest,
                       public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangePassword, ControlsAfterEveryStepAndTheStoredPassword) {
    const ChangeCase& c = GetParam();
    std::vector<std::string> keys;
    for (const Step& step : c.steps)
        keys.push_back(step.keys);
    keys.push_back(c.finish);
    Start(TimedScript(keys));
    if (c.stored)
        StorePassword(c.stored);
    const std::string before = StoredValue();

    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Expect expect = c.steps[i].expect;
        ProbeAt((uint32_t)(i + 1) * StepSpacing + ProbeOffset,
                [expect, i] { CheckStep(GetParent(changePasswordControls.ok), expect, i); });
    }
    EXPECT_EQ(RunDialog(DLG_CHANGEPASSWORD, DLGCHANGEPASSWORD), c.result);
    EXPECT_EQ(StoredValue(), c.storedAfter ? Encoded(c.storedAfter) : before);
}

// Expectations by name, to keep the table readable: Old, New/Retype, OK, default, focus, lengths.
Expect FirstMode(bool ok, int defaultId, int focusId, int newLength, int retypeLength) {
    return {false, true, ok, defaultId, focusId, 0, newLength, retypeLength};
}
Expect ChangeMode(bool newEnabled, int focusId, int oldLength, int newLength, int retypeLength) {
    return {true, newEnabled, true, IDOK, focusId, oldLength, newLength, retypeLength};
}
Expect MessageBoxUp(const char* text) {
    Expect e{};
    e.messageBoxText = text;
    return e;
}

const ChangeCase ChangeCases[] = {
    {"FirstPasswordNeedsNewThenOkStoresItUpperCased",
     nullptr,
     {{"", FirstMode(false, IDCANCEL, ID_NEWPASSWORD, 0, 0)},
      {"type Sand", FirstMode(true, IDOK, ID_NEWPASSWORD, 4, 0)},
      {"key tab;type sAND", FirstMode(true, IDOK, ID_RETYPEPASSWORD, 4, 4)}},
     "key enter",
     1,
     "SAND"},
    {"FirstPasswordEnterWithNewEmptyPressesCancel",
     nullptr,
     {{"", FirstMode(false, IDCANCEL, ID_NEWPASSWORD, 0, 0)}},
     "key enter",
     0,
     nullptr},
    {"FirstPasswordEmptiedNewMakesCancelTheDefaultAgain",
     nullptr,
     {{"type ab", FirstMode(true, IDOK, ID_NEWPASSWORD, 2, 0)},
      {"key backspace;key backspace", FirstMode(false, IDCANCEL, ID_NEWPASSWORD, 0, 0)}},
     "key enter",
     0,
     nullptr},
    {"FirstPasswordMismatchClearsNewAndRetype",
     nullptr,
     {{"type abc;key tab;type abd;key enter", MessageBoxUp(PasswordMismatchText)},
      {"key enter", FirstMode(false, IDCANCEL, ID_NEWPASSWORD, 0, 0)}},
     "type xy;key tab;type xy;key enter",
     1,
     "xy"},
    {"EditsTakeTwentyCharactersAtMost",
     nullptr,
     {{"type abcdefghijklmnopqrstu;key tab;type abcdefghijklmnopqrstu",
       FirstMode(true, IDOK, ID_RETYPEPASSWORD, 20, 20)}},
     "key enter",
     1,
     "abcdefghijklmnopqrst"},
    {"ChangeModeNewAndRetypeFollowOld",
     "grain",
     {{"", ChangeMode(false, ID_OLDPASSWORD, 0, 0, 0)},
      {"type g", ChangeMode(true, ID_OLDPASSWORD, 1, 0, 0)},
      {"key tab;type ab", ChangeMode(true, ID_NEWPASSWORD, 1, 2, 0)},
      // Emptying Old disables New and Retype again, and leaves what they hold.
      {"key shift+tab;key end;key backspace", ChangeMode(false, ID_OLDPASSWORD, 0, 2, 0)}},
     "key escape",
     0,
     nullptr},
    {"ChangeModeRightOldInAnyCaseStoresTheNewOne",
     "Grain",
     {{"type gRAIN;key tab;type dune;key tab;type DUNE",
       ChangeMode(true, ID_RETYPEPASSWORD, 5, 4, 4)}},
     "key enter",
     1,
     "dune"},
    {"ChangeModeWrongOldClearsAllThreeAndFocusesOld",
     "grain",
     {{"type grit;key tab;type dune;key tab;type dune;key enter",
       MessageBoxUp(WrongOldPasswordText)},
      {"key enter", ChangeMode(false, ID_OLDPASSWORD, 0, 0, 0)}},
     "key escape",
     0,
     nullptr},
    {"ChangeModeOkWithOldEmptyIsAWrongOldPassword",
     "grain",
     {{"key enter", MessageBoxUp(WrongOldPasswordText)},
      {"key enter", ChangeMode(false, ID_OLDPASSWORD, 0, 0, 0)}},
     "key escape",
     0,
     nullptr},
    {"ChangeModeMismatchKeepsOldAndFocusesNew",
     "grain",
     {{"type grain;key tab;type a;key tab;type b;key enter", MessageBoxUp(PasswordMismatchText)},
      {"key enter", ChangeMode(true, ID_NEWPASSWORD, 5, 0, 0)}},
     "key escape",
     0,
     nullptr},
    {"ChangeModeEmptyNewStoresTheEmptyPassword",
     "grain",
     {{"type GRAIN", ChangeMode(true, ID_OLDPASSWORD, 5, 0, 0)}},
     "key enter",
     1,
     ""},
    {"ChangeModeCancelKeepsTheStoredPassword",
     "grain",
     {{"type grain;key tab;type dune;key tab;type dune",
       ChangeMode(true, ID_RETYPEPASSWORD, 5, 4, 4)}},
     "key escape",
     0,
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Dialog, ChangePassword, ::testing::ValuesIn(ChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The mode is chosen once: after an empty password has been stored, the next opening asks for a
// first password.
TEST_F(ChangePassword, AfterAnEmptyPasswordTheNextOpeningAsksForAFirstOne) {
    Start("at 1000 type grain\nat 1100 key enter\n"
          "at 3000 key escape\n");
    StorePassword("grain");
    EXPECT_EQ(RunDialog(DLG_CHANGEPASSWORD, DLGCHANGEPASSWORD), 1);
    EXPECT_EQ(StoredValue(), "");
    ProbeAt(2000, [] {
        HWND dialog = GetParent(changePasswordControls.ok);
        EXPECT_FALSE(StateOf(dialog, ID_OLDPASSWORD).enabled);
        EXPECT_EQ(DefaultButtonOf(dialog), IDCANCEL);
    });
    EXPECT_EQ(RunDialog(DLG_CHANGEPASSWORD, DLGCHANGEPASSWORD), 0);
}

// A stored value longer than 20 characters is read as its first 20.
TEST_F(ChangePassword, AStoredValueIsReadAsItsFirstTwentyCharacters) {
    Start();
    ASSERT_TRUE(WritePrivateProfileString(PasswordSection, PasswordKey,
                                          (Encoded("abcdefghijklmnopqrst") + "XYZ").c_str(),
                                          ProfileFile));
    char stored[PASSWORD_ROOM];
    ReadStoredPassword(stored);
    EXPECT_EQ(std::string(stored), Encoded("abcdefghijklmnopqrst"));
}

} // namespace
