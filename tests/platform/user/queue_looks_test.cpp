// Looks at the queue that leave it as it is (PeekMessage with PM_NOREMOVE, thousands a tick in
// the sand) ask a display whose clock runs by itself only now and then, and a wait or a
// retrieval makes the next look ask at once.
#include "platform/session/platform.h"
#include "platform/user/window_system.h"

#include <gtest/gtest.h>
#include <win16.h>

namespace {

// A display whose clock the test moves, without waiting, as a real one's moves; it counts the
// times it is asked for input and never has any.
class LiveClockDisplay : public platform::Display {
  public:
    uint32_t now = 1000;
    int polls = 0;

    int ScreenWidth() override { return 8; }
    int ScreenHeight() override { return 8; }
    void CaptureDesktop(platform::FrameBuffer&, const platform::DamageRect&) override {}
    bool CreateHostWindow(uint16_t) override { return true; }
    void MoveHostWindow(uint16_t, const platform::DamageRect&) override {}
    void ShowHostWindow(uint16_t) override {}
    void RaiseHostWindow(uint16_t) override {}
    void DestroyHostWindow(uint16_t) override {}
    void Present(const platform::FrameBuffer&, const platform::Damage&) override {}
    uint32_t Now() override { return now; }
    bool WaitForInput(platform::Deadline, platform::InputEvent*) override { return false; }
    bool PollInput(platform::InputEvent*) override {
        ++polls;
        return false;
    }
    void GetPointer(int* x, int* y) override { *x = *y = 0; }
    void WarpPointer(int, int) override {}
    void SetPointerVisible(bool) override {}
    bool GrabInput(uint16_t) override { return true; }
};

class QueueLooksTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::StartWindowSystem(&display); }
    void TearDown() override { platform::StopWindowSystem(); }

    // `n` looks; the clock moves by `step` before each.
    void Look(int n, uint32_t step) {
        MSG msg;
        for (int i = 0; i < n; ++i) {
            display.now += step;
            PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
        }
    }

    platform::Platform platform;
    LiveClockDisplay display;
};

TEST_F(QueueLooksTest, LooksAskTheDisplayOncePerClockValueAtMostEverySixteenth) {
    Look(1, 1);
    ASSERT_EQ(display.polls, 1);
    Look(160, 0);
    EXPECT_EQ(display.polls, 1) << "the clock stands still";
    display.polls = 0;
    Look(160, 1); // a clock that moves on every look
    EXPECT_EQ(display.polls, 10);
}

TEST_F(QueueLooksTest, AWaitOrARetrievalMakesTheNextLookAsk) {
    Look(1, 1); // asks; the next fifteen do not read the clock
    display.polls = 0;
    WaitMessage(); // its own look is one of them; then the wait
    Look(1, 1);
    EXPECT_EQ(display.polls, 1) << "after a wait";
    MSG msg;
    PeekMessage(&msg, 0, 0, 0, PM_REMOVE); // a retrieval always asks
    EXPECT_EQ(display.polls, 2);
    Look(1, 1);
    EXPECT_EQ(display.polls, 3) << "after a retrieval";
    Look(15, 1);
    EXPECT_EQ(display.polls, 3);
}

} // namespace
