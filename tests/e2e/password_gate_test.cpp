// Whole runs of a password-protected saver on the headless display: the input that would end it
// brings up the Enter Password dialog, and only the right password ends the run with exit code 0.
#include "tests/e2e/orvfal_run.h"

#include "password/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <initializer_list>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const uint32_t SandGreen = 0x00FF00;
const uint32_t DialogFace =
    0xFFFFFF; // the dialogs' faces, the window colour; the sand field has none

const char Twenty[] = "abcdefghijklmnopqrst";

bool Exists(const std::string& file) {
    return access(file.c_str(), F_OK) == 0;
}

std::string Encoded(const std::string& plain) {
    std::vector<char> text(plain.begin(), plain.end());
    text.push_back('\0');
    EncodePassword(text.data());
    return text.data();
}

// Green sand on black, protected; `stored` is the profile's raw password value (nullptr: none).
std::string ProtectedIni(const char* stored, int mode = 1) {
    std::string ini = "[ScreenSaver.Orv Grainfall]\nDensity1=25\nDensity2=0\nDensity3=0\n"
                      "Density4=0\nColor1=65280\nEraseBackground=1\nPWProtected=" +
                      std::to_string(mode) + "\n";
    if (stored)
        ini += "[]\nPassword=" + std::string(stored) + "\n";
    return ini;
}

// Pixels that differ between two pictures of the same size.
int Differences(const e2e::Picture& a, const e2e::Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return n;
}

// The sand runs as before: sand on the screen, no dialog, and the grains move.
void ExpectAnimatingWithoutDialog(const e2e::SaverRun& run, const std::string& first,
                                  const std::string& second) {
    e2e::Picture a = e2e::ReadPng(run.Path(first));
    e2e::Picture b = e2e::ReadPng(run.Path(second));
    ASSERT_TRUE(a.Valid() && b.Valid()) << "the saver did not run on";
    EXPECT_EQ(a.Count(DialogFace), 0) << "a dialog is still up";
    EXPECT_GT(b.Count(SandGreen), 200);
    EXPECT_GT(Differences(a, b), 100) << "the sand stands still";
}

struct GateCase {
    const char* name;
    std::string stored; // the raw profile value; empty with storedNone
    bool storedNone;
    const char* answer; // script lines after the key at 500 that brings the dialog up
    bool ends;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class PasswordGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(PasswordGate, OnlyTheRightPasswordEndsTheSaver) {
    const GateCase& c = GetParam();
    e2e::SaverRun run;
    run.WriteControlIni(ProtectedIni(c.storedNone ? nullptr : c.stored.c_str()));
    e2e::RunResult result =
        run.Run(std::string("at 500 key space\n") + c.answer +
                    "at 3000 screenshot first.png\nat 3500 screenshot second.png\nat 3600 quit\n",
                {}, {"/s"});
    if (c.ends) {
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_FALSE(Exists(run.Path("first.png"))) << "the saver outlived the right password";
    } else {
        EXPECT_EQ(result.exitCode, 3) << "ended by the script's quit; " << result.output;
        ExpectAnimatingWithoutDialog(run, "first.png", "second.png");
    }
}

const GateCase GateCases[] = {
    {"RightPasswordAndEnter", Encoded("grain"), false, "at 700 type grain\nat 800 key enter\n",
     true},
    {"RightPasswordInAnotherCase", Encoded("Grain"), false, "at 700 type gRAIN\nat 800 key enter\n",
     true},
    {"RightPasswordAndOk", Encoded("grain"), false,
     "at 700 type grain\nat 800 key tab\nat 850 key space\n", true},
    {"EmptyEntryWhenNoneIsStored", "", true, "at 700 key enter\n", true},
    {"EmptyEntryWhenTheStoredOneIsEmpty", "", false, "at 700 key enter\n", true},
    {"TwentyCharacters", Encoded(Twenty), false,
     "at 700 type abcdefghijklmnopqrst\nat 800 key enter\n", true},
    {"TheTwentyFirstTypedCharacterIsNotTaken", Encoded(Twenty), false,
     "at 700 type abcdefghijklmnopqrstu\nat 800 key enter\n", true},
    {"AStoredValueIsReadAsItsFirstTwentyCharacters", Encoded(Twenty) + "Q", false,
     "at 700 type abcdefghijklmnopqrst\nat 800 key enter\n", true},
    {"WrongPassword", Encoded("grain"), false,
     "at 700 type grit\nat 800 key enter\nat 1500 key enter\n", false},
    {"WrongPasswordIncorrectClosedWithEscape", Encoded("grain"), false,
     "at 700 type grit\nat 800 key enter\nat 1500 key escape\n", false},
    {"EmptyEntryWhenOneIsStored", Encoded("grain"), false, "at 700 key enter\nat 1500 key enter\n",
     false},
    {"OneCharacterMoreThanStoredIsWrong", Encoded("abcdefghijklmnopqrs"), false,
     "at 700 type abcdefghijklmnopqrst\nat 800 key enter\nat 1500 key enter\n", false},
    {"CancelWithEscape", Encoded("grain"), false, "at 700 type grain\nat 800 key escape\n", false},
    {"CancelButton", Encoded("grain"), false,
     "at 700 type grain\nat 800 key tab\nat 850 key tab\nat 900 key space\n", false},
};

INSTANTIATE_TEST_SUITE_P(Saver, PasswordGate, ::testing::ValuesIn(GateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every non-zero protection mode asks; 0 does not.
TEST(PasswordGateMode, EveryNonZeroModeAsksAndZeroDoesNot) {
    for (int mode : {0, 1, 2, 7}) {
        e2e::SaverRun run;
        run.WriteControlIni(ProtectedIni(Encoded("grain").c_str(), mode));
        e2e::RunResult result =
            run.Run("at 500 key space\nat 700 screenshot asked.png\nat 800 quit\n", {}, {"/s"});
        if (mode == 0) {
            EXPECT_EQ(result.exitCode, 0) << result.output;
            EXPECT_FALSE(Exists(run.Path("asked.png")));
        } else {
            EXPECT_EQ(result.exitCode, 3) << "mode " << mode << ": " << result.output;
            e2e::Picture asked = e2e::ReadPng(run.Path("asked.png"));
            ASSERT_TRUE(asked.Valid()) << "mode " << mode;
            EXPECT_GT(asked.Count(DialogFace), 5000) << "mode " << mode << ": no dialog";
        }
    }
}

// A refused entry leaves the saver running; the next input asks afresh, and then the right
// password ends it.
TEST(PasswordGateRetry, AfterAWrongPasswordTheNextInputAsksAfresh) {
    e2e::SaverRun run;
    run.WriteControlIni(ProtectedIni(Encoded("grain").c_str()));
    e2e::RunResult result = run.Run("at 500 key space\nat 700 type grit\nat 800 key enter\n"
                                    "at 1500 key enter\n"
                                    "at 2000 screenshot first.png\nat 2500 screenshot second.png\n"
                                    "at 3000 click left 100 100\nat 3200 screenshot asked.png\n"
                                    "at 3300 type grain\nat 3400 key enter\n"
                                    "at 4000 screenshot after.png\n",
                                    {}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    ExpectAnimatingWithoutDialog(run, "first.png", "second.png");
    e2e::Picture asked = e2e::ReadPng(run.Path("asked.png"));
    ASSERT_TRUE(asked.Valid());
    EXPECT_GT(asked.Count(DialogFace), 5000) << "the click did not ask again";
    EXPECT_FALSE(Exists(run.Path("after.png")));
}

// While the dialog is up, the animation stands still.
TEST(PasswordGateStill, TheSandStandsStillWhileTheDialogIsUp) {
    e2e::SaverRun run;
    run.WriteControlIni(ProtectedIni(Encoded("grain").c_str()));
    e2e::RunResult result = run.Run("at 500 key space\nat 1000 screenshot first.png\n"
                                    "at 3000 screenshot second.png\nat 3100 quit\n",
                                    {}, {"/s"});
    EXPECT_EQ(result.exitCode, 3) << result.output;
    e2e::Picture a = e2e::ReadPng(run.Path("first.png"));
    e2e::Picture b = e2e::ReadPng(run.Path("second.png"));
    ASSERT_TRUE(a.Valid() && b.Valid()) << result.output;
    EXPECT_GT(a.Count(DialogFace), 5000) << "no dialog";
    EXPECT_EQ(a.Count(SandGreen), b.Count(SandGreen));
    // Only the edit's caret may change.
    EXPECT_LT(Differences(a, b), 100);
}

// The system commands and clicks that would leave the dialog do nothing; the right password,
// typed afterwards, still goes into the same dialog and ends the saver.
struct SwallowedCase {
    const char* name;
    const char* actions; // between 1000 and 1500
};

void PrintTo(const SwallowedCase& c, std::ostream* os) {
    *os << c.name;
}

class SwallowedWhileAsking : public ::testing::TestWithParam<SwallowedCase> {};

TEST_P(SwallowedWhileAsking, TheDialogStaysAndKeepsTheInput) {
    e2e::SaverRun run;
    run.WriteControlIni(ProtectedIni(Encoded("grain").c_str()));
    e2e::RunResult result =
        run.Run(std::string("at 500 key space\nat 800 type gra\nat 900 screenshot before.png\n") +
                    GetParam().actions +
                    "at 1500 screenshot during.png\nat 1600 type in\nat 1700 key enter\n"
                    "at 2500 screenshot after.png\n",
                {}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(Exists(run.Path("after.png"))) << "the password did not reach the dialog";
    e2e::Picture before = e2e::ReadPng(run.Path("before.png"));
    e2e::Picture during = e2e::ReadPng(run.Path("during.png"));
    ASSERT_TRUE(before.Valid() && during.Valid()) << result.output;
    EXPECT_GT(during.Count(DialogFace), 5000) << "the dialog is gone";
    EXPECT_LT(Differences(before, during), 100) << "something moved or opened";
}

const SwallowedCase SwallowedCases[] = {
    {"AltF4", "at 1000 key alt+f4\n"},
    {"SystemMenuClose", "at 1000 key alt+space\nat 1100 key c\nat 1200 key escape\n"},
    {"CtrlEsc", "at 1000 key ctrl+escape\n"},
    {"AltEsc", "at 1000 key alt+escape\n"},
    {"AltTab", "at 1000 key alt+tab\n"},
    {"AltShiftEsc", "at 1000 key alt+shift+escape\n"},
    {"HotKey", "at 1000 hotkey\n"},
    {"ClickOnTheSaver", "at 1000 click left 20 20\nat 1100 click right 600 400\n"},
    {"Deactivation", "at 1000 deactivate\n"},
};

INSTANTIATE_TEST_SUITE_P(Saver, SwallowedWhileAsking, ::testing::ValuesIn(SwallowedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way the dialogs can fail to come up. The first call of MakeProcInstance is the F1 hook's
// at start-up, so the gate's is the second and the Incorrect Password dialog's the third.
struct FaultCase {
    const char* name;
    const char* fault;
    const char* answer; // after the key at 500
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class GateFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(GateFault, TheSaverGoesOnAndTheNextInputAsksAgain) {
    const FaultCase& c = GetParam();
    e2e::SaverRun run;
    run.WriteControlIni(ProtectedIni(Encoded("grain").c_str()));
    e2e::RunResult result = run.Run(std::string("at 500 key space\n") + c.answer +
                                        "at 2000 screenshot first.png\n"
                                        "at 2500 screenshot second.png\n"
                                        "at 3000 key space\nat 3200 screenshot asked.png\n"
                                        "at 3300 type grain\nat 3400 key enter\n"
                                        "at 4000 screenshot after.png\n",
                                    {"--fail", c.fault}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    ExpectAnimatingWithoutDialog(run, "first.png", "second.png");
    e2e::Picture asked = e2e::ReadPng(run.Path("asked.png"));
    ASSERT_TRUE(asked.Valid());
    EXPECT_GT(asked.Count(DialogFace), 5000) << "the next key did not ask again";
    EXPECT_FALSE(Exists(run.Path("after.png")));
}

const FaultCase FaultCases[] = {
    {"EnterPasswordInstance", "MakeProcInstance:2", ""},
    {"EnterPasswordCreation", "DialogBox:1", ""},
    {"IncorrectPasswordInstance", "MakeProcInstance:3", "at 700 type grit\nat 800 key enter\n"},
    {"IncorrectPasswordCreation", "DialogBox:2", "at 700 type grit\nat 800 key enter\n"},
};

INSTANTIATE_TEST_SUITE_P(Saver, GateFault, ::testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A read of the settings that fails once the run has read them keeps what was read: the
// protection stays on and the stored password stays the one to type. An empty entry is
// refused, then the right password ends the run.
class FailedReadKeepsTheGate : public ::testing::TestWithParam<const char*> {};

TEST_P(FailedReadKeepsTheGate, TheFirstWakeAsksAndOnlyThePasswordEndsTheRun) {
    e2e::SaverRun run;
    run.WriteControlIni(ProtectedIni(Encoded("grain").c_str()));
    // Untouched since long ago, as between runs: a read of it may be trusted until it changes.
    const timespec old[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (run.WindowsDir() + "/control.ini").c_str(), old, 0), 0);
    e2e::RunResult result = run.Run("at 500 key space\nat 700 screenshot asked.png\n"
                                    "at 800 key enter\nat 1500 key enter\n"
                                    "at 2000 screenshot refused.png\n"
                                    "at 2100 key space\nat 2300 type grain\nat 2400 key enter\n"
                                    "at 3000 screenshot after.png\n",
                                    {"--fail", GetParam()}, {"/s"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    e2e::Picture asked = e2e::ReadPng(run.Path("asked.png"));
    ASSERT_TRUE(asked.Valid()) << "the first key ended the saver unasked; " << result.output;
    EXPECT_GT(asked.Count(DialogFace), 5000) << "no Enter Password dialog";
    EXPECT_TRUE(Exists(run.Path("refused.png"))) << "the empty entry was taken";
    EXPECT_FALSE(Exists(run.Path("after.png"))) << "the right password did not end the run";
}

// The protection mode's read at the first wake; the stored password's read; the first read of
// the file, which would otherwise have left the whole run with the defaults.
INSTANTIATE_TEST_SUITE_P(Saver, FailedReadKeepsTheGate,
                         ::testing::Values("GetPrivateProfileInt:11", "GetPrivateProfileString:6",
                                           "ProfileRead:1"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find(':'));
                         });

} // namespace

namespace {

const uint32_t ActiveCaption = 0x000080;
const uint32_t CaptionText = 0xFFFFFF;

// The smallest rectangle holding every pixel of the colours.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
};

Box BoxOf(const e2e::Picture& p, std::initializer_list<uint32_t> colours) {
    Box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (uint32_t c : colours)
                if (p.At(x, y) == c) {
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x);
                    b.bottom = std::max(b.bottom, y);
                }
    return b;
}

int CountIn(const e2e::Picture& p, const Box& b, uint32_t rgb) {
    int n = 0;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x)
            n += p.At(x, y) == rgb ? 1 : 0;
    return n;
}

// The Enter Password dialog over the sand, `typed` in its edit.
e2e::Picture AskedPicture(const std::string& typed, const std::string& name) {
    e2e::SaverRun run;
    run.WriteControlIni(ProtectedIni(Encoded("grain").c_str()));
    e2e::RunResult result = run.Run("at 1000 key space\nat 1100 type " + typed +
                                        "\nat 1200 screenshot asked.png\nat 1300 quit\n",
                                    {}, {"/s"});
    e2e::Picture picture = e2e::ReadPng(run.Path("asked.png"));
    if (!name.empty() && picture.Valid())
        e2e::WritePng(std::string(ORVFAL_E2E_OUTPUT_DIR) + "/" + name, picture);
    EXPECT_EQ(result.exitCode, 3) << result.output;
    return picture;
}

} // namespace

// What the user sees: the dialog centred above the sand, with a title, the saver's icon at its top
// left, and the typed characters masked.
TEST(PasswordGatePicture, TheDialogAboveTheSandCentredTitledWithTheIconAndMaskedCharacters) {
    e2e::Picture asked = AskedPicture("grain", "enter_password.png");
    ASSERT_TRUE(asked.Valid());
    Box dialog = BoxOf(asked, {DialogFace, ActiveCaption});
    ASSERT_FALSE(dialog.Empty());
    EXPECT_NEAR((dialog.left + dialog.right) / 2.0, asked.width / 2.0, 2.0);
    EXPECT_NEAR((dialog.top + dialog.bottom) / 2.0, asked.height / 2.0, 2.0);
    EXPECT_GT(asked.Count(SandGreen), 200) << "no sand around the dialog";

    Box caption = BoxOf(asked, {ActiveCaption});
    EXPECT_GT(CountIn(asked, caption, CaptionText), 30) << "no title in the caption";
    // The hourglass of the saver's icon (yellow sand) at the top left of the client area.
    Box corner{dialog.left, caption.bottom, dialog.left + 48, caption.bottom + 48};
    EXPECT_GT(CountIn(asked, corner, 0xFFFF00), 10) << "no saver's icon";

    // Masked: another text of the same length looks the same; a shorter one does not.
    e2e::Picture other = AskedPicture("dunes", "");
    e2e::Picture shorter = AskedPicture("grai", "");
    EXPECT_EQ(Differences(asked, other), 0) << "the typed characters show";
    EXPECT_GT(Differences(asked, shorter), 0);
}

// Help in Change Password that cannot start: a message box says so, Enter closes it, and the
// dialog carries on as before.
TEST(ChangePasswordHelpFault, AMessageBoxComesAndGoesAndTheDialogCarriesOn) {
    e2e::SaverRun run;
    e2e::RunResult result = run.Run("at 300 key alt+w\n" // Password Options
                                    "at 310 key down\n"  // Saver Password
                                    "at 320 key alt+a\n" // Set Password...
                                    "at 400 screenshot before.png\n"
                                    "at 410 key alt+h\n"
                                    "at 500 screenshot told.png\n"
                                    "at 510 key enter\n"
                                    "at 600 screenshot after.png\n"
                                    "at 610 key alt+n\nat 620 type dune\nat 630 key tab\n"
                                    "at 640 type dune\nat 650 key enter\n"
                                    "at 700 key escape\n",
                                    {"--fail", "WinHelp"}, {"/c"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    e2e::Picture before = e2e::ReadPng(run.Path("before.png"));
    e2e::Picture told = e2e::ReadPng(run.Path("told.png"));
    e2e::Picture after = e2e::ReadPng(run.Path("after.png"));
    ASSERT_TRUE(before.Valid() && told.Valid() && after.Valid()) << result.output;
    EXPECT_GT(Differences(before, told), 1000) << "no message box";
    EXPECT_LT(Differences(before, after), 100) << "the message box left something behind";
    EXPECT_NE(run.ReadControlIni().find("\nPassword=" + Encoded("dune") + "\n"), std::string::npos)
        << "the dialog did not carry on";
}
