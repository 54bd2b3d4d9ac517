// Window timers: ids, virtual time, one message per timer however late, killing.
#include "tests/platform/user/user_fixture.h"

#include "platform/kernel/faults.h"

namespace {

class TimersTest : public UserTest {
  protected:
    // The messages of creating and showing the window are drained here, so the first one a test
    // retrieves comes from what the test itself does.
    void SetUp() override {
        UserTest::SetUp();
        w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
        Drain();
    }
    // The next message GetMessage returns (waiting in virtual time), dispatched.
    MSG Next() {
        // GetMessage does the waiting: with nothing due, the virtual clock moves on to the next
        // expiry, so tests read the time afterwards instead of sleeping.
        MSG msg{};
        GetMessage(&msg, 0, 0, 0);
        DispatchMessage(&msg);
        return msg;
    }
    HWND w = 0;
};

// Expiries fall at exactly 25, 50, 75 and 100 ms, counted from the time the timer was set. The
// display's clock and GetTickCount must agree at each of them.
TEST_F(TimersTest, TicksArriveOnTheVirtualClockWithTheIdInWParam) {
    ASSERT_EQ(SetTimer(w, 1034, 25, nullptr), 1034);
    for (uint32_t tick = 1; tick <= 4; ++tick) {
        MSG msg = Next();
        EXPECT_EQ(msg.message, WM_TIMER);
        EXPECT_EQ(msg.hwnd, w);
        EXPECT_EQ(msg.wParam, 1034);
        EXPECT_EQ(display().Now(), 25 * tick);
        EXPECT_EQ(GetTickCount(), 25 * tick);
    }
}

// The expiries up to 130, the last at 125, leave a single message. The timer also keeps its
// original beat: the next tick is at 150, not at 130 + 25 = 155.
TEST_F(TimersTest, ASlowTickLeavesOneMessageAndNoBacklog) {
    ASSERT_NE(SetTimer(w, 1, 25, nullptr), 0);
    // The program is busy until 130 ms: four expiries pass unanswered.
    ASSERT_FALSE(display().WaitForInput(130, nullptr));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "only one message for the late timer";
    // The next one comes at the timer's next expiry still ahead, 150.
    msg = Next();
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(display().Now(), 150u);
}

// Looking at a due timer with PM_NOREMOVE does not use up the expiry. The removing peek does, and
// as the clock still stands at 25 the third one finds nothing.
TEST_F(TimersTest, PeekingWithoutRemovingKeepsTheTimerDue) {
    ASSERT_NE(SetTimer(w, 1, 25, nullptr), 0);
    ASSERT_FALSE(display().WaitForInput(25, nullptr));
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(TimersTest, TwoTimersComeInOrderOfExpiry) {
    ASSERT_NE(SetTimer(w, 1035, 10, nullptr), 0);
    ASSERT_NE(SetTimer(w, 1034, 25, nullptr), 0);
    // Time and id of each tick: the 10 ms timer gives 10, 20 and 30, and the 25 ms one falls
    // between the last two although it was set second.
    std::vector<std::pair<uint32_t, WPARAM>> got;
    for (int i = 0; i < 4; ++i) {
        MSG msg = Next();
        got.push_back({display().Now(), msg.wParam});
    }
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, WPARAM>>{
                       {10, 1035}, {20, 1035}, {25, 1034}, {30, 1035}}));
}

// KillTimer reports whether that id was running: an id that was not set fails, and so does killing
// the same timer twice.
TEST_F(TimersTest, KillTimerStopsItAndSaysWhetherItRan) {
    ASSERT_NE(SetTimer(w, 1034, 25, nullptr), 0);
    EXPECT_FALSE(KillTimer(w, 1035));
    EXPECT_TRUE(KillTimer(w, 1034));
    EXPECT_FALSE(KillTimer(w, 1034));
    // Time passes, and no WM_TIMER comes.
    MSG msg;
    ASSERT_FALSE(display().WaitForInput(1000, nullptr));
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

// The clock stands at 20 when the id is set again, so the new expiry is 20 + 25 = 45. A second
// timer beside the first, or a kept due time, would show up as a tick at 25.
TEST_F(TimersTest, SettingAnIdAgainRestartsIt) {
    ASSERT_NE(SetTimer(w, 5, 25, nullptr), 0);
    ASSERT_FALSE(display().WaitForInput(20, nullptr));
    ASSERT_NE(SetTimer(w, 5, 25, nullptr), 0); // due at 45 now, not 25
    MSG msg = Next();
    EXPECT_EQ(msg.wParam, 5);
    EXPECT_EQ(display().Now(), 45u);
}

TEST_F(TimersTest, DestroyingTheWindowKillsItsTimers) {
    ASSERT_NE(SetTimer(w, 1, 25, nullptr), 0);
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 1));
}

TEST_F(TimersTest, FaultsAndBadWindowsFail) {
    // Counting from here, the second call fails, so the timers on either side of it show that the
    // fault hits one call alone.
    platform::FailNthCall("SetTimer", platform::CallCount("SetTimer") + 2);
    EXPECT_NE(SetTimer(w, 1, 25, nullptr), 0);
    EXPECT_EQ(SetTimer(w, 2, 25, nullptr), 0);
    EXPECT_NE(SetTimer(w, 3, 25, nullptr), 0);
    EXPECT_EQ(SetTimer(0x7777, 1, 25, nullptr), 0);
}

// A timer procedure is a plain function pointer without captures, so its count lives outside the
// test, which must reset it first.
int callbackTicks = 0;
void CALLBACK CountTick(HWND, UINT message, UINT, DWORD) {
    if (message == WM_TIMER)
        ++callbackTicks;
}

// With no window, the caller's id of 0 is not used; SetTimer picks one and returns it, and
// KillTimer needs that value. Next dispatches the ticks at 10 and 20, and it is the dispatch that
// calls CountTick.
TEST_F(TimersTest, ATimerWithAProcedureCallsItFromDispatch) {
    callbackTicks = 0;
    UINT id = SetTimer(0, 0, 10, CountTick);
    ASSERT_NE(id, 0);
    Next();
    Next();
    EXPECT_EQ(callbackTicks, 2);
    EXPECT_TRUE(KillTimer(0, id));
}

} // namespace

namespace {

class TimerFilterTest : public UserTest {};

// A retrieval for one window waits for that window's messages; another window's due timer
// neither wakes it nor is lost.
TEST_F(TimerFilterTest, AnotherWindowsTimerDoesNotWakeAFilteredWait) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 100, 0, 50, 50);
    Drain();
    // Key input goes to the focus window, so without this the key queued below would not be a
    // message for b.
    SetFocus(b);
    Drain();
    ASSERT_NE(SetTimer(a, 1, 10, nullptr), 0);
    platform::InputEvent e;
    e.kind = platform::InputKind::KeyDown;
    e.vk = 'B';
    display().QueueInput(100, e);
    MSG msg;
    // Timer a falls due at 10, but the filter admits only b, so the wait runs on to the key at
    // 100. The unfiltered peek afterwards must still find a's timer.
    ASSERT_TRUE(GetMessage(&msg, b, 0, 0));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(display().Now(), 100u);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.hwnd, a);
}

} // namespace
