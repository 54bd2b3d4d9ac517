// DefaultSaverProc on a real window of the headless platform: which input starts a close, the
// cursor nudge, and the messages it refuses or ignores.
#include "tests/shell/saver_test_platform.h"

#include "common/app_instance.h"
#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"
#include "resources/resource_ids.h"
#include "saver/input_rules.h"
#include "settings/settings_store.h"
#include "shell/shell_state.h"

#include <vector>

namespace {

LRESULT CALLBACK InputRulesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefaultSaverProc(hwnd, message, wParam, lParam);
}

class InputRules : public SaverTestPlatform {
  protected:
    void SetUp() override {
        // The base set-up comes first because the steps below use its instance handle.
        SaverTestPlatform::SetUp();
        AppInstance = instance;
        LoadString(instance, IDS_SECTION_NAME, SectionName, SECTION_NAME_ROOM);
        WNDCLASS cls = {};
        cls.style = CS_DBLCLKS;
        cls.lpfnWndProc = InputRulesProc;
        cls.hInstance = instance;
        cls.lpszClassName = "InputRulesTest";
        ASSERT_NE(RegisterClass(&cls), 0);
        window = CreateWindowEx(WS_EX_TOPMOST, "InputRulesTest", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                                instance, 0);
        ASSERT_NE(window, 0);
        SaverWindow = window;
        SetFocus(window);
    }

    // Writes the mode to the control file and reloads the settings, so a test begins from a known
    // protection state.
    void Protect(int mode) {
        WriteControlIni("[ScreenSaver.Orv Grainfall]\nPWProtected=" + std::to_string(mode) + "\n");
        LoadSettings();
    }

    // The message at the cursor position (x, y).
    LRESULT SendAt(UINT message, int x, int y, WPARAM wParam = 0) {
        // The message goes out with a zero lParam, so the position the rules judge is the
        // cursor's, and it has to be in place before the call.
        SetCursorPos((int16_t)x, (int16_t)y);
        return DefaultSaverProc(window, message, wParam, 0);
    }

    // Removes one posted WM_CLOSE without dispatching it, so the window survives and the test can
    // go on. A second call finds nothing unless another close was posted.
    bool TakeClose() {
        MSG msg;
        return PeekMessage(&msg, window, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

    HWND window = 0;
};

struct Point {
    int x, y;
};

// Distance is the sum of both axes: (302, 198) is 2 + 2 = 4 from (300, 200) and closes, while
// (302, 201) is 2 + 1 = 3 and does not.
struct MovementCase {
    const char* name;
    std::vector<Point> moves;
    int closesAt; // index of the move that starts the close; -1 for none
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const MovementCase& c, std::ostream* os) {
    *os << c.name;
}

class Movements : public InputRules, public ::testing::WithParamInterface<MovementCase> {};

TEST_P(Movements, CloseOnlyBeyondThreePixelsFromTheFirstPositionSeen) {
    Protect(0);
    const MovementCase& c = GetParam();
    int closedAt = -1;
    // Stops at the first close, so closedAt is the index of the move that caused it and no later
    // move is sent.
    for (size_t i = 0; i < c.moves.size() && closedAt < 0; ++i) {
        SendAt(WM_MOUSEMOVE, c.moves[i].x, c.moves[i].y);
        if (TakeClose())
            closedAt = (int)i;
    }
    EXPECT_EQ(closedAt, c.closesAt);
    EXPECT_EQ(CloseInProgress, closedAt >= 0 ? TRUE : FALSE);
    // The start stays at the first position even while the cursor creeps. Were it to follow, steps
    // of one pixel would never add up to a close.
    EXPECT_EQ(StartCursorPos.x, c.moves[0].x);
    EXPECT_EQ(StartCursorPos.y, c.moves[0].y);
}

const MovementCase MovementCases[] = {
    {"FirstMoveAnywhereOnlyRecords", {{600, 10}}, -1},
    {"ThreeInEveryDirectionNever",
     {{300, 200}, {302, 201}, {300, 203}, {297, 200}, {301, 198}, {298, 199}},
     -1},
    {"FourRight", {{300, 200}, {304, 200}}, 1},
    {"TwoRightTwoUp", {{300, 200}, {302, 198}}, 1},
    {"FourUpLeftMixed", {{300, 200}, {299, 197}}, 1},
    {"CreepOnePixelAtATime", {{300, 200}, {301, 200}, {302, 200}, {303, 200}, {304, 200}}, 4},
    {"CreepBackAndForthNever", {{300, 200}, {301, 200}, {302, 200}, {301, 200}, {303, 200}}, -1},
};

INSTANTIATE_TEST_SUITE_P(InputRules, Movements, ::testing::ValuesIn(MovementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputRules, KeysAndButtonsCloseAtOnceEvenBeforeAnyMovement) {
    const UINT presses[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN,
                            WM_MBUTTONDOWN};
    Protect(0);
    for (UINT message : presses) {
        // Both flags are cleared for each message: a closing in progress would swallow the next
        // press, and a start left over would hide whether the press had recorded one.
        CloseInProgress = FALSE;
        HaveStartCursorPos = FALSE;
        SendAt(message, 300, 200);
        EXPECT_TRUE(TakeClose()) << "message " << message;
        EXPECT_FALSE(HaveStartCursorPos) << "message " << message;
    }
}

TEST_F(InputRules, ReleasesDoubleClicksAndCharactersNeverClose) {
    const UINT ignored[] = {WM_KEYUP,         WM_SYSKEYUP,      WM_CHAR,
                            WM_LBUTTONUP,     WM_RBUTTONUP,     WM_MBUTTONUP,
                            WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    Protect(0);
    for (UINT message : ignored) {
        SendAt(message, 300, 200);
        EXPECT_FALSE(TakeClose()) << "message " << message;
    }
    EXPECT_FALSE(CloseInProgress);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(InputRules, ScreenSaveAndCloseCommandsAreIgnored) {
    Protect(0);
    EXPECT_EQ(DefaultSaverProc(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    // Default handling of SC_CLOSE would send WM_CLOSE and so destroy the window; the zero result
    // and the live window show that it was not reached.
    EXPECT_EQ(DefaultSaverProc(window, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(TakeClose());
    // The plain WM_CLOSE is passed on, and the platform's default destroys the window.
    DefaultSaverProc(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

// The end must differ from the press and stay on the screen. At (639, 200) the column stays and
// only the row changes, the corner (639, 479) steps left to 638, and (0, 0) moves right because it
// cannot go up.
struct NudgeCase {
    const char* name;
    Point pressed;
    Point ends;
};

void PrintTo(const NudgeCase& c, std::ostream* os) {
    *os << c.name;
}

class Nudge : public InputRules, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(Nudge, MovesTheCursorOneUpAndOneAside) {
    Protect(0);
    const NudgeCase& c = GetParam();
    SendAt(WM_LBUTTONDOWN, c.pressed.x, c.pressed.y);
    POINT where;
    GetCursorPos(&where);
    EXPECT_EQ(where.x, c.ends.x);
    EXPECT_EQ(where.y, c.ends.y);
    EXPECT_TRUE(TakeClose());
}

// The headless screen is 640 x 480.
const NudgeCase NudgeCases[] = {
    {"Middle", {300, 200}, {301, 199}},    {"BottomRightCorner", {639, 479}, {638, 478}},
    {"RightEdge", {639, 200}, {639, 199}}, {"BottomEdge", {300, 479}, {301, 478}},
    {"TopLeftCorner", {0, 0}, {1, 0}},
};

INSTANTIATE_TEST_SUITE_P(InputRules, Nudge, ::testing::ValuesIn(NudgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputRules, LossOfActivationIsJudgedLikeAMovement) {
    Protect(0);
    // The first loss of activation has no start to compare with, so it records (300, 200) and
    // closes nothing.
    SendAt(WM_ACTIVATE, 300, 200, WA_INACTIVE);
    EXPECT_TRUE(HaveStartCursorPos);
    EXPECT_FALSE(TakeClose());
    // A wParam of 0 means the application is being deactivated. The distance is 2 + 1 = 3, still
    // within the limit.
    SendAt(WM_ACTIVATEAPP, 302, 201, 0);
    EXPECT_FALSE(TakeClose());
    SendAt(WM_ACTIVATE, 310, 200, WA_ACTIVE); // becoming active is no movement test
    EXPECT_FALSE(TakeClose());
    // Four pixels from the start recorded by the first message, which the activation at (310, 200)
    // has not replaced.
    SendAt(WM_ACTIVATEAPP, 304, 200, 0);
    EXPECT_TRUE(TakeClose());
}

TEST_F(InputRules, RefusesToBeDrawnInactiveUnlessAClosingRuns) {
    Protect(0);
    // Returning 0 to WM_NCACTIVATE with a wParam of 0 refuses the change to the inactive look.
    EXPECT_EQ(DefaultSaverProc(window, WM_NCACTIVATE, 0, 0), 0);
    CloseInProgress = TRUE;
    EXPECT_NE(DefaultSaverProc(window, WM_NCACTIVATE, 0, 0), 0);
}

TEST_F(InputRules, AttemptsDuringAClosingReturnZeroAndPostNothing) {
    Protect(0);
    SendAt(WM_KEYDOWN, 300, 200);
    // Takes the first close out of the queue, so one found further down could only come from the
    // later attempts.
    ASSERT_TRUE(TakeClose());
    EXPECT_EQ(SendAt(WM_KEYDOWN, 300, 200), 0);
    EXPECT_EQ(SendAt(WM_LBUTTONDOWN, 300, 200), 0);
    EXPECT_FALSE(TakeClose());
}

TEST_F(InputRules, ARefusedAttemptGoesBackToWatching) {
    // Each attempt opens the Enter Password dialog, which Escape cancels.
    Protect(1);
    // Focus moves away first, so finding it on the saver window afterwards shows that the refused
    // attempt brought it back.
    HWND other = CreateOtherWindow();
    SetFocus(other);
    SendAt(WM_MOUSEMOVE, 300, 200);
    // The dialog runs its own message loop inside the next SendAt, so the key that ends it must be
    // scheduled beforehand.
    Input(100, Key(VK_ESCAPE));
    SendAt(WM_MOUSEMOVE, 310, 200);
    EXPECT_FALSE(TakeClose());
    EXPECT_FALSE(CloseInProgress);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_FALSE(HaveStartCursorPos) << "a refused movement records a new start next time";

    SendAt(WM_MOUSEMOVE, 100, 100);
    Input(100, Key(VK_ESCAPE));
    SendAt(WM_KEYDOWN, 100, 100);
    EXPECT_FALSE(TakeClose());
    EXPECT_TRUE(HaveStartCursorPos) << "a refused key keeps the start position";
    EXPECT_EQ(StartCursorPos.x, 100);
}

TEST_F(InputRules, AnyNonZeroModeProtectsAndZeroDoesNot) {
    const struct {
        int mode;
        bool closes;
    } cases[] = {{0, true}, {1, false}, {2, false}, {7, false}, {-1, false}};
    for (const auto& c : cases) {
        Protect(c.mode);
        CloseInProgress = FALSE;
        // Scheduled only where a dialog is expected, as otherwise the Escape would be left over
        // for a later case.
        if (!c.closes)
            Input(100, Key(VK_ESCAPE)); // cancels the Enter Password dialog
        SendAt(WM_KEYDOWN, 300, 200);
        EXPECT_EQ(TakeClose(), c.closes) << "PWProtected=" << c.mode;
    }
    // The key read at each attempt, not at start-up; a missing key means no protection.
    WriteControlIni("[ScreenSaver.Orv Grainfall]\nDensity1=3\n");
    // The settings are not reloaded here and the last mode was -1, so a close can only come from
    // reading the file again.
    CloseInProgress = FALSE;
    SendAt(WM_KEYDOWN, 300, 200);
    EXPECT_TRUE(TakeClose()) << "PWProtected absent";
}

// A timer procedure has no parameter for test data, so the owner it sees is passed back through
// this global.
HWND ActiveOwner = 0;

void CALLBACK RecordActiveOwner(HWND hwnd, UINT message, UINT id, DWORD time) {
    (void)message;
    (void)time;
    // Stops the timer at its first ring, which makes the probe a single look at the active window.
    KillTimer(hwnd, id);
    // While the dialog is open it is the active window and its owner is the saver window. The
    // saver window itself was created without an owner, so with no dialog the result is not that
    // window.
    ActiveOwner = GetWindow(GetActiveWindow(), GW_OWNER);
}

// The gate on the real Enter Password dialog, owned by the saver window. No password is stored,
// so Enter accepts the empty entry.
TEST_F(InputRules, TheGateAsksThroughTheEnterPasswordDialog) {
    // A key of 0 schedules no input: in those cases the named call fails, so there is no dialog to
    // end.
    const struct {
        const char* name;
        UINT key;
        const char* fault;
        BOOL verified;
        bool dialogShown;
    } cases[] = {
        {"Enter accepts", VK_RETURN, nullptr, TRUE, true},
        {"Escape cancels", VK_ESCAPE, nullptr, FALSE, true},
        {"no callable instance", 0, "MakeProcInstance", FALSE, false},
        {"no dialog", 0, "DialogBox", FALSE, false},
    };
    Protect(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ResetFaults();
        if (c.fault)
            platform::FailNthCall(c.fault, 1);
        ActiveOwner = 0;
        // Rings at 50 ms and the key follows at 100 ms, so the probe looks while the dialog is
        // still open.
        SetTimer(window, 0x5151, 50, RecordActiveOwner); // before the key
        if (c.key)
            Input(100, Key(c.key));
        EXPECT_EQ(VerifySaverPassword(window), c.verified);
        EXPECT_EQ(ActiveOwner == window, c.dialogShown);
        // The callable instance must be released however the gate ends, including when the dialog
        // could not be opened.
        EXPECT_EQ(platform::LiveProcInstanceCount(), 0);
        RunFor(100); // lets the probe ring when no dialog did
    }
}

TEST_F(InputRules, NoCursorIsShownOverTheWindow) {
    Protect(0);
    // Gives the procedure a cursor to take away; without one the check below would pass whatever
    // it did.
    SetCursor(LoadCursor(0, IDC_ARROW));
    DefaultSaverProc(window, WM_SETCURSOR, (WPARAM)window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // SetCursor returns the previous cursor, so 0 means none was showing.
    EXPECT_EQ(SetCursor(0), (HCURSOR)0) << "the cursor was not taken away";
    EXPECT_FALSE(TakeClose());
}

TEST_F(InputRules, DestructionEndsTheMessageLoop) {
    Protect(0);
    DestroyWindow(window);
    MSG msg;
    int dispatched = 0;
    // GetMessage returns 0 on WM_QUIT, which ends the loop. The cap of 100 stops a stream of other
    // messages from running on, and the check on msg then fails.
    while (GetMessage(&msg, 0, 0, 0) && dispatched < 100) {
        DispatchMessage(&msg);
        ++dispatched;
    }
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0);
}

} // namespace
