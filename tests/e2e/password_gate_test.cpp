// Whole runs of a password-protected saver on the headless display: the input that would end it
// brings up the Enter Password dialog, and only the right password ends the run with exit code 0.
#include "tests/e2e/orvfal_run.h"

#include "password/encoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const uint32_t SandGreen = 0x00FF00;
const uint32_t DialogFace = 0xC0C0C0; // the dialogs' faces; the sand field has none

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

} // namespace
