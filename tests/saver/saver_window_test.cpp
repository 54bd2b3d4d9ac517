// SCREENSAVERPROC on the headless platform: creation, focused ticks, the failure paths with the
// support library's failure display, and destruction.
#include "tests/shell/saver_test_platform.h"

#include "common/app_instance.h"
#include "platform/kernel/faults.h"
#include "platform/tovrik2/stand_in.h"
#include "sand/sand_world.h"
#include "sand/saver_random.h"
#include "saver/input_pending.h"
#include "saver/input_rules.h"
#include "saver/saver_window_proc.h"
#include "saver/window_surface.h"
#include "settings/saver_settings.h"
#include "shell/saver_entry.h"
#include "shell/shell_state.h"

#include "resources/resource_ids.h"

#include <ostream>
#include <string>

namespace {

// The same number as Color1=65280 in Settings, so counting screen pixels of this value counts the
// grains of the first sand.
const uint32_t SandGreen = 0x00FF00;

// Only the first sand has a density. The tests that fail the third GlobalAlloc rely on that: a
// second sand would add allocations and shift the count.
std::string Settings(int eraseBackground) {
    return "[ScreenSaver.Orv Grainfall]\nDensity1=25\nDensity2=0\nDensity3=0\nDensity4=0\n"
           "Speed1=5\nColor1=65280\nEraseBackground=" +
           std::to_string(eraseBackground) + "\n";
}

// These tests call CreateSaverWindow directly instead of running the module's entry, so SetUp
// itself fills in the instance and the section name under which the settings are looked up.
class SaverWindowTest : public SaverTestPlatform {
  protected:
    void SetUp() override {
        SaverTestPlatform::SetUp();
        AppInstance = instance;
        LoadString(instance, IDS_SECTION_NAME, SectionName, SECTION_NAME_ROOM);
    }

    // Writes the settings before the window exists, because creation is what loads them. Gives 0
    // when creation is refused; a failure inside creation can still give a window, one that goes
    // over to the failure display.
    HWND Create(int eraseBackground = 1) {
        WriteControlIni(Settings(eraseBackground));
        if (!CreateSaverWindow(instance, 0))
            return 0;
        return SaverWindow;
    }

    // Fails the next call of `point`, counting from what has been called so far.
    static void FailNext(const char* point) {
        // FailNthCall takes the number of a call since counting began, not a distance from now.
        // With 4 calls made so far, 5 is passed and the very next one fails.
        platform::FailNthCall(point, platform::CallCount(point) + 1);
    }
};

TEST_F(SaverWindowTest, CoversTheScreenTopmostTakesTheFocusAndPours) {
    HWND other = CreateOtherWindow();
    SetFocus(other);
    HWND window = Create();
    ASSERT_NE(window, 0);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
    // The low 16 bits are masked off. What remains is exactly WS_POPUP (0x80000000) plus
    // WS_VISIBLE (0x10000000), so a caption, border or child style would break the equality.
    EXPECT_EQ((DWORD)GetWindowLong(window, GWL_STYLE) & 0xFFFF0000u, 0x90000000u);
    EXPECT_NE((DWORD)GetWindowLong(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0u);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(SaverWindowState.previousFocus, other);
    EXPECT_TRUE(platform::IsSupportAttached(window));
    EXPECT_EQ(SaverSettings.density[0], 25);

    ASSERT_TRUE(RunFor(510));
    EXPECT_NE(SaverSurface.windowDC, 0);
    EXPECT_FALSE(SaverWindowState.firstTick);
    EXPECT_GT(CountScreenPixels(SandGreen), 200);
}

TEST_F(SaverWindowTest, ClassAndWindowAreTheSaversOwn) {
    HWND window = Create();
    ASSERT_NE(window, 0);
    WNDCLASS cls = {};
    ASSERT_TRUE(GetClassInfo(instance, "WindowsScreenSaverClass", &cls));
    EXPECT_EQ(cls.style, 0x080Bu) << "vertical and horizontal redraw, double clicks, save bits";
    EXPECT_EQ(cls.lpfnWndProc, SCREENSAVERPROC);
    EXPECT_EQ(cls.cbClsExtra, 0);
    EXPECT_EQ(cls.cbWndExtra, 0);
    EXPECT_EQ(cls.hInstance, instance);
    EXPECT_EQ(cls.hIcon, LoadIcon(instance, MAKEINTRESOURCE(ID_SAVERICON)));
    EXPECT_NE(cls.hIcon, 0);
    EXPECT_EQ(cls.hCursor, 0) << "the saver shows no cursor of its own";
    EXPECT_EQ(cls.hbrBackground, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(cls.lpszMenuName, nullptr);
    // Starts as "x" so that the empty string found below proves GetWindowText wrote the
    // terminator, and is not just what the buffer held before.
    char title[16] = "x";
    EXPECT_EQ(GetWindowText(window, title, sizeof title), 0);
    EXPECT_STREQ(title, "");
    EXPECT_EQ(GetParent(window), 0);
}

TEST_F(SaverWindowTest, RefusedBySupportLibraryFailsCreationBeforeTouchingAnything) {
    FailNext("SupportAttach");
    // Taken as a baseline because the platform or the fixture may have set timers already; only a
    // difference across Create counts.
    unsigned timersBefore = platform::CallCount("SetTimer");
    EXPECT_EQ(Create(), 0);
    EXPECT_EQ(SaverSettings.density[0], 0) << "settings were loaded";
    EXPECT_EQ(SandWorld.ColumnTops, nullptr) << "the world was allocated";
    EXPECT_EQ(platform::CallCount("SetTimer"), timersBefore);
    EXPECT_EQ(SaverWindowState.previousFocus, 0);
}

TEST_F(SaverWindowTest, RefusedCreationStillShowsTheCursorAgainAndDetaches) {
    // Here the support library answers and refuses with 1, whereas the test above makes the attach
    // call itself fail. Both end with no window.
    platform::SetSupportAttachAnswer(1);
    EXPECT_EQ(Create(), 0);
    // The platform destroys the refused window: its destruction steps balance the hiding.
    EXPECT_EQ(ShowCursor(TRUE), 1) << "the cursor stayed hidden";
    ShowCursor(FALSE);
    HWND probe = CreateOtherWindow();
    ASSERT_NE(probe, 0);
    platform::SetSupportAttachAnswer(0);
    char section[40];
    platform::SupportSectionName(section, sizeof section);
    EXPECT_STREQ(section, "") << "the refused window is still attached";
}

TEST_F(SaverWindowTest, AnyAttachAnswerButOneLetsCreationGoOn) {
    // 1 is the one answer that means refusal, so its neighbours 0 and 2 and a negative value are
    // tried to catch a test for "non-zero" or "positive" in its place.
    for (int16_t answer : {0, 2, 3, -1}) {
        platform::SetSupportAttachAnswer(answer);
        HWND window = Create();
        ASSERT_NE(window, 0) << "answer " << answer;
        EXPECT_EQ(SaverSettings.density[0], 25) << "answer " << answer;
        EXPECT_EQ(GetFocus(), window) << "answer " << answer;
        DestroyWindow(window);
        ResetSaverWindow();
        ResetSandWorld();
        // Cleared so that the check for 25 in the next round proves a new load and does not pass
        // on the value left by this one.
        SaverSettings.density[0] = 0;
        UnregisterClass("WindowsScreenSaverClass", instance);
    }
}

TEST_F(SaverWindowTest, SeedsTheRandomGeneratorWithTheLowWordOfTheTickCount) {
    // Past 65536 ms so that dropping the upper half shows; no sand, so nothing draws from the
    // generator before the first tick.
    ASSERT_TRUE(RunFor(70000));
    WriteControlIni("[ScreenSaver.Orv Grainfall]\nDensity1=0\nDensity2=0\nDensity3=0\n"
                    "Density4=0\n");
    // Read right before creation, since the comparison needs the virtual clock to stand still
    // between the two. A count of 70000, for example, must leave a seed of 70000 - 65536 = 4464.
    DWORD now = GetTickCount();
    ASSERT_GT(now, 0xFFFFu);
    ASSERT_TRUE(CreateSaverWindow(instance, 0));
    EXPECT_EQ(SaverRandomState, now & 0xFFFFu);
}

// The platform's own activation of the shown window may still move the focus; what matters is
// that nothing is remembered to be given back at destruction.
TEST_F(SaverWindowTest, FailureAtCreationRemembersNoFocusAndKeepsTheCursorHidden) {
    // One failure from allocating the world and one from starting the animation timer. In both the
    // window survives creation, unlike a refusal by the support library.
    const struct {
        const char* fault;
        unsigned nth;
    } cases[] = {{"GlobalAlloc", 3}, {"SetTimer", 1}};
    for (const auto& c : cases) {
        HWND other = CreateOtherWindow();
        SetFocus(other);
        platform::FailNthCall(c.fault, platform::CallCount(c.fault) + c.nth);
        HWND window = Create();
        ASSERT_NE(window, 0) << c.fault;
        EXPECT_EQ(SaverWindowState.previousFocus, 0) << c.fault;
        // The count must still be -1 at this point, so showing once gives 0. A failure path that
        // had already shown the cursor would give 1.
        EXPECT_EQ(ShowCursor(TRUE), 0) << c.fault << ": the cursor is no longer hidden";
        ShowCursor(FALSE);
        DestroyWindow(window);
        DestroyWindow(other);
        ResetSaverWindow();
        ResetSandWorld();
        UnregisterClass("WindowsScreenSaverClass", instance);
    }
}

TEST_F(SaverWindowTest, NoTickAdvancesWhileAnotherWindowHasTheFocus) {
    HWND window = Create();
    ASSERT_NE(window, 0);
    // As while the Enter Password dialog is up: a close attempt lets the saver be deactivated.
    CloseInProgress = TRUE;
    HWND other = CreateOtherWindow();
    SetFocus(other);
    ASSERT_EQ(GetFocus(), other);
    // Both values are taken after the focus has moved away, so a tick that ran while the saver
    // still had the focus cannot disturb the comparison.
    DWORD randomBefore = SaverRandomState;
    WORD scatterBefore = SandWorld.ticksSinceScatter;
    ASSERT_TRUE(RunFor(510));
    EXPECT_EQ(SaverRandomState, randomBefore);
    EXPECT_EQ(SandWorld.ticksSinceScatter, scatterBefore) << "the scatter clock ran";
    EXPECT_TRUE(SaverWindowState.firstTick) << "the surface was acquired without the focus";
    EXPECT_EQ(SaverSurface.windowDC, 0);
    EXPECT_EQ(CountScreenPixels(SandGreen), 0);

    CloseInProgress = FALSE;
    // The same window must pick up again once it has the focus: the surface is acquired by this
    // first focused tick, not by the timer messages that went by before.
    SetFocus(window);
    ASSERT_TRUE(RunFor(110));
    EXPECT_NE(SandWorld.ticksSinceScatter, scatterBefore);
    EXPECT_FALSE(SaverWindowState.firstTick);
    EXPECT_GT(CountScreenPixels(SandGreen), 0);
}

// One way for the saver to fail, with the code it must record. The fault is counted from just
// before creation, so it may strike during creation or only at the first tick.
struct FailureCase {
    const char* name;
    const char* fault;
    unsigned nth; // which of the calls from now on fails
    int eraseBackground;
    WORD code;
};

// Found by GoogleTest through the argument's type; without it a failing case would be reported as
// the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailurePath : public SaverWindowTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailurePath, HandsTheWindowToTheFailureDisplayEveryTenMilliseconds) {
    const FailureCase& c = GetParam();
    // Armed before Create because some of these calls are made while the window is being created.
    // Arming later would miss them.
    platform::FailNthCall(c.fault, platform::CallCount(c.fault) + c.nth);
    HWND window = Create(c.eraseBackground);
    ASSERT_NE(window, 0);
    ASSERT_TRUE(RunFor(205));
    EXPECT_EQ(SaverWindowState.failureCode, c.code);
    EXPECT_NE(SaverWindowState.runningTimer, 0u);
    // The first frame at once, then one per 10 ms (up to the 25 ms before a first tick failed).
    int frames = platform::FailureDisplayFrames(window);
    // A failure at creation gives one frame at once and about 205 / 10 = 20 more, 21 in all. A
    // failure at the 25 ms tick leaves 180 ms, so about 1 + 18 = 19. The bounds leave a little
    // room on both sides.
    EXPECT_GE(frames, 17);
    EXPECT_LE(frames, 22);
    // The failure steps must have given back whatever was acquired before the fault, however far
    // the acquisition got, so the same checks hold for each case.
    EXPECT_EQ(SandWorld.ColumnTops, nullptr);
    EXPECT_EQ(SaverSurface.windowDC, 0);
    EXPECT_EQ(SaverSurface.snapshotDC, 0);
    EXPECT_EQ(SaverSurface.snapshotBitmap, 0);
    EXPECT_EQ(SaverSurface.displacedBitmap, 0);
    EXPECT_EQ(CountScreenPixels(SandGreen), 0);

    // Input still ends the saver, and destruction stops the failure timer.
    Input(10, Key('A'));
    // The key arrives 10 ms into this run and must end it early with a quit, which is why the
    // result is false here and true in the run above.
    EXPECT_FALSE(RunFor(100));
    EXPECT_EQ(quitCode, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(platform::IsSupportAttached(window));
}

// The columns are name, fault, nth, eraseBackground and code. The three snapshot cases need
// eraseBackground 0: with a black field no snapshot is made, so their faults would not be reached.
// Code 4 stands for the animation timer alone; the other failures here give 3.
const FailureCase FailureCases[] = {
    // One sand: its sources, its grains, then the column tops, without which no world runs.
    {"WorldAllocation", "GlobalAlloc", 3, 1, 3},
    {"AnimationTimer", "SetTimer", 1, 1, 4},
    {"WindowDC", "GetDC", 1, 1, 3},
    {"SnapshotDC", "CreateCompatibleDC", 1, 0, 3},
    {"SnapshotBitmap", "CreateCompatibleBitmap", 1, 0, 3},
    {"SnapshotSelection", "SelectObject", 1, 0, 3},
};

// The case name becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(SaverWindow, FailurePath, ::testing::ValuesIn(FailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaverWindowTest, AFailureWithTheWindowDCHeldPaintsTheScreenBlackItself) {
    // The snapshot fails at the first tick, after the window DC was had; the failure display's
    // own first frame cannot get a DC, so only the failure steps can have painted.
    platform::FailNthCall("CreateCompatibleDC", platform::CallCount("CreateCompatibleDC") + 1);
    HWND window = Create(0);
    ASSERT_NE(window, 0);
    ASSERT_LT(CountScreenPixels(0x000000u), 640 * 480) << "the desktop is already black";
    // Armed only after creation. The first GetDC from here is the surface's own and succeeds; the
    // second is the failure display's first frame and fails.
    platform::FailNthCall("GetDC", platform::CallCount("GetDC") + 2);
    ASSERT_TRUE(RunFor(30)); // the first tick at 25 ms, the failure timer not yet due
    ASSERT_EQ(SaverSurface.windowDC, 0);
    // A frame that got no DC is not counted, which confirms that the black found below was not
    // painted by the failure display.
    EXPECT_EQ(platform::FailureDisplayFrames(window), 0);
    EXPECT_EQ(CountScreenPixels(0x000000u), 640 * 480);
}

TEST_F(SaverWindowTest, WithoutAFailureTimerTheDisplayIsDrawnOnce) {
    platform::FailNthCall("GlobalAlloc", platform::CallCount("GlobalAlloc") + 3);
    HWND window = Create();
    ASSERT_NE(window, 0);
    // The animation timer is never asked for: after RunFor's own timer, the next SetTimer is the
    // failure timer's.
    platform::FailNthCall("SetTimer", platform::CallCount("SetTimer") + 2);
    ASSERT_TRUE(RunFor(200));
    EXPECT_EQ(SaverWindowState.runningTimer, 0u);
    // With a failure timer, about the same time gives 17 to 22 frames in FailurePath. Exactly one
    // here shows that the first frame does not depend on the timer.
    EXPECT_EQ(platform::FailureDisplayFrames(window), 1);
}

TEST_F(SaverWindowTest, DestructionGivesTheFocusBackAndStopsTheAnimation) {
    HWND other = CreateOtherWindow();
    SetFocus(other);
    HWND window = Create();
    ASSERT_NE(window, 0);
    ASSERT_TRUE(RunFor(110));
    // The display count: hidden once by the saver, so showing it once more gives 0.
    EXPECT_EQ(ShowCursor(TRUE), 0);
    ShowCursor(FALSE);
    DestroyWindow(window);
    // Destruction must bring the count back to 0, so hiding once gives -1. Had the saver's own
    // hide remained, this would give -2.
    EXPECT_EQ(ShowCursor(FALSE), -1) << "the cursor was not shown again";
    ShowCursor(TRUE);
    EXPECT_EQ(GetFocus(), other);
    EXPECT_EQ(SaverSurface.windowDC, 0);
    EXPECT_EQ(SandWorld.ColumnTops, nullptr);
    EXPECT_FALSE(platform::IsSupportAttached(window));
}

TEST_F(SaverWindowTest, DestructionLeavesAVanishedPreviousFocusAlone) {
    HWND other = CreateOtherWindow();
    SetFocus(other);
    HWND window = Create();
    ASSERT_NE(window, 0);
    // The saver still remembers this window as previousFocus, so its destruction has to cope with
    // a handle that no longer names a window.
    DestroyWindow(other);
    DestroyWindow(window);
    EXPECT_NE(GetFocus(), other);
}

TEST_F(SaverWindowTest, EraseBackgroundPaintsBlackOnlyForABlackField) {
    for (int erase : {0, 1}) {
        HWND window = Create(erase);
        ASSERT_NE(window, 0);
        HDC dc = GetDC(window);
        RECT all = {0, 0, 640, 480};
        HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
        // White differs from what the saver would paint, so the pixel tells an erase (black) from
        // a message left alone (still white). The returned 0 is the same in both cases and cannot
        // tell them apart.
        FillRect(dc, &all, white);
        EXPECT_EQ(SendMessage(window, WM_ERASEBKGND, (WPARAM)dc, 0), 0);
        EXPECT_EQ(ScreenPixel(320, 240), erase ? 0x000000u : 0xFFFFFFu) << "erase " << erase;
        ReleaseDC(window, dc);
        DestroyWindow(window);
        ResetSaverWindow();
        ResetSandWorld();
        UnregisterClass("WindowsScreenSaverClass", instance);
    }
}

TEST_F(SaverWindowTest, InputPendingCountsOnlyTheWindowsInputAndRemovesNothing) {
    HWND window = Create();
    ASSERT_NE(window, 0);
    HWND other = CreateOtherWindow();
    MSG msg;
    // Clears what creation left in the queues so that the first check starts from nothing. The
    // limit of 100 keeps the loop finite should messages keep arriving.
    for (int i = 0; i < 100 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i)
        DispatchMessage(&msg);
    EXPECT_FALSE(IsInputPending(window));
    // None of these four may count: a key meant for another window, then a timer, a private
    // message and a system command for the saver's own. They stay queued during the checks below,
    // so each input has to be found among them.
    PostMessage(other, WM_KEYDOWN, 'A', 0);
    PostMessage(window, WM_TIMER, 99, 0);
    PostMessage(window, WM_USER + 5, 0, 0);
    PostMessage(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    EXPECT_FALSE(IsInputPending(window));
    const UINT inputs[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MBUTTONDBLCLK,
                           WM_KEYDOWN,   WM_KEYUP,       WM_KEYLAST};
    for (UINT message : inputs) {
        PostMessage(window, message, 0, 0);
        EXPECT_TRUE(IsInputPending(window)) << "message " << message;
        EXPECT_TRUE(IsInputPending(window)) << "message " << message << " was removed";
        // Takes the message out again. Left in the queue, it would make the next round's checks
        // pass whatever that round posted.
        EXPECT_TRUE(PeekMessage(&msg, window, message, message, PM_REMOVE));
    }
}

TEST_F(SaverWindowTest, DesktopFieldRestoresPixelsFromTheSnapshot) {
    HWND window = Create(0);
    ASSERT_NE(window, 0);
    // Read while the window already covers the screen: with eraseBackground 0 the desktop's pixels
    // are still showing, and this is the colour the snapshot must bring back.
    uint32_t desktop = ScreenPixel(100, 100);
    ASSERT_TRUE(AcquireDrawingSurface(window));
    ASSERT_NE(SaverSurface.snapshotDC, 0);
    SaverSurface.PlotPixel(100, 100, RGB(0, 255, 0));
    EXPECT_EQ(ScreenPixel(100, 100), SandGreen);
    SaverSurface.RestorePixel(100, 100);
    EXPECT_EQ(ScreenPixel(100, 100), desktop);
    HDC dc = GetDC(window);
    RECT all = {0, 0, 640, 480};
    // Painted through a separate DC, behind the surface's back, so that RestoreField has a whole
    // field to put right and not just one plotted pixel.
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ReleaseDC(window, dc);
    SaverSurface.RestoreField();
    EXPECT_EQ(ScreenPixel(100, 100), desktop);

    ReleaseSandWorld();
    EXPECT_EQ(SaverSurface.snapshotDC, 0);
    EXPECT_EQ(SaverSurface.snapshotBitmap, 0);
    EXPECT_NE(SaverSurface.windowDC, 0) << "the window DC is not the snapshot's to release";
}

TEST_F(SaverWindowTest, BlackFieldRestoresToBlackWithoutASnapshot) {
    HWND window = Create(1);
    ASSERT_NE(window, 0);
    ASSERT_TRUE(AcquireDrawingSurface(window));
    // A black field can be restored by painting, so no copy of the desktop is kept and both
    // restores below must work without one.
    EXPECT_EQ(SaverSurface.snapshotDC, 0);
    SaverSurface.PlotPixel(10, 10, RGB(0, 255, 0));
    SaverSurface.RestorePixel(10, 10);
    EXPECT_EQ(ScreenPixel(10, 10), 0x000000u);
    HDC dc = GetDC(window);
    RECT all = {0, 0, 640, 480};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ReleaseDC(window, dc);
    SaverSurface.RestoreField();
    EXPECT_EQ(CountScreenPixels(0x000000u), 640 * 480);
}

// Forwards everything to SCREENSAVERPROC and, right after its destruction steps and before the
// platform's own clean-up, asks which timers were still running.
struct TimersAfterDestruction {
    bool animationStillRan = false;
    bool failureStillRan = false;
};
// At namespace scope because a window procedure has no test object to write to. CreateWrapped
// resets it, so one test's answers do not reach the next.
TimersAfterDestruction timersAfterDestruction;

LRESULT CALLBACK WrappedSaverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = SCREENSAVERPROC(hwnd, message, wParam, lParam);
    if (message == WM_DESTROY) {
        // KillTimer returns non-zero only if the timer existed, so it serves as the question. It
        // also removes the timer, which does no harm once the window is being destroyed.
        timersAfterDestruction.animationStillRan = KillTimer(hwnd, ANIMATION_TIMER) != 0;
        timersAfterDestruction.failureStillRan = KillTimer(hwnd, FAILURE_TIMER) != 0;
    }
    return result;
}

class DestructionTimers : public SaverWindowTest {
  protected:
    // Does by hand what Create leaves to CreateSaverWindow, because the class must name
    // WrappedSaverProc. SaverWindow gets its handle only when CreateWindowEx returns, after the
    // creation messages have been handled.
    HWND CreateWrapped() {
        WriteControlIni(Settings(1));
        timersAfterDestruction = TimersAfterDestruction();
        WNDCLASS cls = {};
        cls.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
        cls.lpfnWndProc = WrappedSaverProc;
        cls.hInstance = instance;
        cls.lpszClassName = "WrappedSaver";
        if (RegisterClass(&cls) == 0)
            return 0;
        SaverWindow = CreateWindowEx(WS_EX_TOPMOST, "WrappedSaver", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                     640, 480, 0, 0, instance, 0);
        return SaverWindow;
    }
};

TEST_F(DestructionTimers, NormalRunStopsTheAnimationTimerAndLeavesTheOtherId) {
    HWND window = CreateWrapped();
    ASSERT_NE(window, 0);
    ASSERT_TRUE(RunFor(60));
    // A timer under the failure timer's id that the saver did not start must survive.
    ASSERT_NE(SetTimer(window, FAILURE_TIMER, 1000, 0), 0);
    DestroyWindow(window);
    EXPECT_FALSE(timersAfterDestruction.animationStillRan);
    EXPECT_TRUE(timersAfterDestruction.failureStillRan);
}

TEST_F(DestructionTimers, AfterAFailureTheFailureTimerIsStopped) {
    // The first SetTimer of creation asks for the animation timer, so this fault leads to code 4
    // and lets the failure timer start. The animation timer is then absent at the end because it
    // was not started, the failure timer because destruction stopped it.
    platform::FailNthCall("SetTimer", platform::CallCount("SetTimer") + 1);
    HWND window = CreateWrapped();
    ASSERT_NE(window, 0);
    ASSERT_TRUE(RunFor(60));
    ASSERT_EQ(SaverWindowState.failureCode, 4);
    DestroyWindow(window);
    EXPECT_FALSE(timersAfterDestruction.animationStillRan);
    EXPECT_FALSE(timersAfterDestruction.failureStillRan);
}

} // namespace
