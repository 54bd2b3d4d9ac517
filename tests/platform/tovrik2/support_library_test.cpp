// The support library's stand-in: attachment, the stored protection mode, and the failure
// display drawn on the saver window.
#include "tests/shell/saver_test_platform.h"

#include "platform/kernel/faults.h"
#include "platform/tovrik2/stand_in.h"
#include "resources/resource_ids.h"

#include <ostream>
#include <string>

namespace {

// Exercises the support library's calls against a real window and reads the effects back through
// control.ini, the platform's query functions, the focus and the screen's pixels. The fixture
// gives each test a topmost 640 by 480 window of a class that does nothing of its own, and leaves
// attaching to the test. Attachment is the state most calls here depend on: storing the mode,
// recording a dialog mode and returning the focus are all checked with and without it. The failure
// display is advanced by calling its tick directly, so no timer or message loop is involved.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class SupportLibrary : public SaverTestPlatform {
  protected:
    void SetUp() override {
        SaverTestPlatform::SetUp();
        WNDCLASS cls = {};
        cls.lpfnWndProc = PlainProc;
        cls.hInstance = instance;
        cls.lpszClassName = "SupportTest";
        ASSERT_NE(RegisterClass(&cls), 0);
        window = CreateWindowEx(WS_EX_TOPMOST, "SupportTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 640,
                                480, 0, 0, instance, 0);
        ASSERT_NE(window, 0);
    }

    // The default of -9 is none of the modes stored here, so reading it means the key is absent.
    // The cast restores its sign, as the profile call returns an unsigned number.
    int StoredMode() {
        return (int)(int16_t)GetPrivateProfileInt("ScreenSaver.Orv Grainfall", "PWProtected", -9,
                                                  "control.ini");
    }

    HWND window = 0;
};

// Attaching answers 0 on success and 1 on refusal, whether the handle names no window or a fault
// is armed. A refused call must also leave the window unattached.
TEST_F(SupportLibrary, AttachesLiveWindowsAndRefusesOnlyWhatItCannotServe) {
    EXPECT_EQ(SupportAttach(window, 0, 0), 0);
    EXPECT_TRUE(platform::IsSupportAttached(window));
    SupportDetach(window);
    EXPECT_FALSE(platform::IsSupportAttached(window));
    EXPECT_EQ(SupportAttach(0x7FF0, 0, 0), 1);
    // Faults are numbered by call, so the count so far plus one picks the very next SupportAttach,
    // however many came before.
    platform::FailNthCall("SupportAttach", platform::CallCount("SupportAttach") + 1);
    EXPECT_EQ(SupportAttach(window, 1, 0), 1);
    EXPECT_FALSE(platform::IsSupportAttached(window));
}

TEST_F(SupportLibrary, StoresTheModeInTheProgramsSectionOfControlIni) {
    ASSERT_EQ(SupportAttach(window, 1, 0), 0);
    char section[40];
    platform::SupportSectionName(section, sizeof section);
    EXPECT_STREQ(section, "ScreenSaver.Orv Grainfall");
    // Ending with 0 shows that it is really written over the 2 and not treated as nothing to
    // store.
    for (int mode : {1, 2, 0}) {
        SupportSetProtection("PWProtected", (int16_t)mode);
        EXPECT_EQ(StoredMode(), mode);
    }
}

// A mode of -1 means no choice was made; the 2 already in the file must survive it.
TEST_F(SupportLibrary, NothingSelectedLeavesTheStoredModeAsItWas) {
    WriteControlIni("[ScreenSaver.Orv Grainfall]\nPWProtected=2\nColor1=5\n");
    ASSERT_EQ(SupportAttach(window, 1, 0), 0);
    SupportSetProtection("PWProtected", -1);
    EXPECT_EQ(StoredMode(), 2);
}

TEST_F(SupportLibrary, WithoutAnAttachedWindowNothingIsWritten) {
    SupportSetProtection("PWProtected", 1);
    EXPECT_EQ(StoredMode(), -9);
}

TEST_F(SupportLibrary, NetworkPasswordIsOfferedOnlyWhenThePlatformHasOne) {
    EXPECT_FALSE(SupportNetworkAvailable());
    platform::SetSupportNetworkAvailable(true);
    EXPECT_TRUE(SupportNetworkAvailable());
}

// An answer of 2 still attaches the window, unlike the refusal with 1, so a nonzero result alone
// does not mean failure.
TEST_F(SupportLibrary, AnswersAttachWithTheChosenValueAndRecordsTheDialogMode) {
    platform::SetSupportAttachAnswer(2);
    EXPECT_EQ(SupportAttach(window, 1, 0), 2);
    EXPECT_TRUE(platform::IsSupportAttached(window));
    SupportDialogMode(window, 2);
    EXPECT_EQ(platform::SupportDialogModeOf(window), 2);
    SupportDetach(window);
    EXPECT_EQ(platform::SupportDialogModeOf(window), 0) << "detaching forgets the mode";
    SupportDialogMode(window, 2);
    EXPECT_EQ(platform::SupportDialogModeOf(window), 0) << "a window not attached got a mode";
}

// The focus moves only when the window is attached and the flag is nonzero; each of the other rows
// breaks one of these conditions.
TEST_F(SupportLibrary, AfterACommandTheFocusGoesBackToItsControl) {
    const int16_t commandId = 1143;
    HWND button = CreateWindowEx(0, "SupportTest", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20,
                                 window, (HMENU)(uintptr_t)commandId, instance, 0);
    HWND other = CreateWindowEx(0, "SupportTest", "", WS_CHILD | WS_VISIBLE, 60, 10, 40, 20, window,
                                (HMENU)(uintptr_t)1144, instance, 0);
    ASSERT_NE(button, 0);
    ASSERT_NE(other, 0);
    const struct {
        const char* name;
        bool attached;
        int16_t flag;
        bool focusBack;
    } cases[] = {{"attached", true, 1, true},
                 {"flag zero", true, 0, false},
                 {"not attached", false, 1, false}};
    for (const auto& c : cases) {
        // Undoes the attachment of the previous pass, so that the last row really runs unattached.
        SupportDetach(window);
        if (c.attached) {
            ASSERT_EQ(SupportAttach(window, 1, 0), 0);
        }
        SetFocus(other);
        SupportAfterCommand(window, commandId, c.flag);
        EXPECT_EQ(GetFocus(), c.focusBack ? button : other) << c.name;
    }
    // An id without a control changes nothing.
    SetFocus(other);
    SupportAfterCommand(window, 999, 1);
    EXPECT_EQ(GetFocus(), other);
}

// In a dialog the control gets the focus as the dialog manager gives it: a push button takes the
// default frame from the default one, so that the frame and Enter agree.
TEST_F(SupportLibrary, AfterACommandInADialogTheDefaultFrameFollowsTheFocus) {
    HWND dialog = CreateDialog(instance, MAKEINTRESOURCE(DLG_CHANGEPASSWORD), window, nullptr);
    ASSERT_NE(dialog, 0);
    ASSERT_EQ(SupportAttach(dialog, 1, 0), 0);
    HWND ok = GetDlgItem(dialog, IDOK), help = GetDlgItem(dialog, ID_PASSWORDHELP);
    // With lParam TRUE, wParam is the handle of the control to focus. Going through the dialog
    // manager gives OK the default frame as well, which SetFocus alone would not do.
    SendMessage(dialog, WM_NEXTDLGCTL, (WPARAM)ok, TRUE);
    ASSERT_TRUE(SendMessage(ok, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    SupportAfterCommand(dialog, ID_PASSWORDHELP, 1);
    EXPECT_EQ(GetFocus(), help);
    EXPECT_TRUE(SendMessage(help, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(SendMessage(ok, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
    SupportDetach(dialog);
    DestroyWindow(dialog);
}

struct CodeCase {
    int16_t code;
    uint32_t colour; // of the hourglass's sand and the code's dots
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of CodeCase;
// failures then name the code instead of listing bytes.
void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << "code " << c.code;
}

class FailureDisplayCode : public SupportLibrary, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(FailureDisplayCode, PaintsBlackThenAnHourglassInTheCodesColour) {
    HDC dc = GetDC(window);
    RECT all = {0, 0, 640, 480};
    // Starting from white makes the check below meaningful: no white pixel may be left once the
    // first tick has painted its black.
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ReleaseDC(window, dc);

    SupportFailureTick(window, GetParam().code);
    EXPECT_EQ(platform::FailureDisplayFrames(window), 1);
    EXPECT_EQ(CountScreenPixels(0xFFFFFF), 0) << "the first frame starts on black";
    int sand = CountScreenPixels(GetParam().colour);
    EXPECT_GT(sand, 0);
    // The limit is 6144 pixels, a fiftieth of the screen.
    EXPECT_LT(sand, 640 * 480 / 50) << "an emblem, not a flood";
}

INSTANTIATE_TEST_SUITE_P(Codes, FailureDisplayCode,
                         ::testing::Values(CodeCase{3, 0xFFB000}, CodeCase{4, 0x40A0FF}));

TEST_F(SupportLibrary, FailureDisplayDriftsInsideTheWindowLeavingNoTrail) {
    SupportFailureTick(window, 3);
    POINT start = platform::FailureDisplayPosition(window);
    for (int tick = 0; tick < 2000; ++tick) {
        SupportFailureTick(window, 3);
        POINT at = platform::FailureDisplayPosition(window);
        ASSERT_GE(at.x, 0);
        ASSERT_GE(at.y, 0);
        // The emblem's box is 60 by 72, so its corner may range over x 0..580 and y 0..408.
        ASSERT_LE(at.x + 60, 640);
        ASSERT_LE(at.y + 72, 480);
    }
    POINT end = platform::FailureDisplayPosition(window);
    EXPECT_TRUE(end.x != start.x || end.y != start.y);
    // Only one emblem is ever on the screen: its old places are wiped as it moves.
    EXPECT_GT(CountScreenPixels(0xA0A0A0), 0);
    // One box holds 4320 pixels. Emblems left behind over 2000 ticks would pile up grey beyond
    // that.
    EXPECT_LT(CountScreenPixels(0xA0A0A0), 60 * 72);
}

TEST_F(SupportLibrary, DetachForgetsTheDisplay) {
    SupportAttach(window, 0, 0);
    SupportFailureTick(window, 4);
    SupportFailureTick(window, 4);
    EXPECT_EQ(platform::FailureDisplayFrames(window), 2);
    SupportDetach(window);
    EXPECT_EQ(platform::FailureDisplayFrames(window), 0);
}

} // namespace
