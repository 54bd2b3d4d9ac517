// The message-filter hook chain.
#include "tests/platform/user/user_fixture.h"

namespace {

// The hooks note each call here with one argument, so one list shows both which hooks ran and in
// what order.
std::vector<std::string> calls;
// What SetWindowsHook returned for each hook. DefHookProc needs its address to find the next hook,
// and SetUp does not reset it, so a test that lets hooks run assigns both first.
HOOKPROC nextOfFirst = nullptr, nextOfSecond = nullptr;
// Nonzero makes First answer the message itself and end the chain; zero makes it hand on.
LRESULT firstResult = 0;
bool secondUnhooksItself = false;

LRESULT CALLBACK First(int16_t code, WPARAM w, LPARAM l) {
    calls.push_back("first:" + std::to_string(code));
    if (firstResult)
        return firstResult;
    return DefHookProc(code, w, l, &nextOfFirst);
}

LRESULT CALLBACK Second(int16_t code, WPARAM w, LPARAM l) {
    const MSG* msg = (const MSG*)l;
    calls.push_back("second:" + std::to_string(msg ? msg->message : 0));
    // The hook leaves the chain before handing on, so DefHookProc must still reach First through
    // nextOfSecond.
    if (secondUnhooksItself)
        UnhookWindowsHook(WH_MSGFILTER, Second);
    return DefHookProc(code, w, l, &nextOfSecond);
}

class HooksTest : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        calls.clear();
        firstResult = 0;
        secondUnhooksItself = false;
    }
};

TEST_F(HooksTest, TheNewestHookRunsFirstAndHandsOn) {
    nextOfFirst = SetWindowsHook(WH_MSGFILTER, First);
    EXPECT_EQ(nextOfFirst, nullptr);
    nextOfSecond = SetWindowsHook(WH_MSGFILTER, Second);
    EXPECT_EQ(nextOfSecond, First);
    MSG msg{};
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    // WM_KEYDOWN is 0x100, hence 256, and MSGF_DIALOGBOX is 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"second:256", "first:0"}));
    calls.clear();
    firstResult = 1;
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX)) << "a hook that handles it";
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, Second));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, Second));
    calls.clear();
    // MSGF_MENU is 2, and firstResult is still 1 here. Only the calls are compared, not the
    // result.
    CallMsgFilter(&msg, MSGF_MENU);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:2"}));
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, First));
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
}

TEST_F(HooksTest, AHookRemovingItselfStillHandsOnToTheNext) {
    nextOfFirst = SetWindowsHook(WH_MSGFILTER, First);
    nextOfSecond = SetWindowsHook(WH_MSGFILTER, Second);
    secondUnhooksItself = true;
    MSG msg{};
    CallMsgFilter(&msg, MSGF_DIALOGBOX);
    // The zeroed MSG gives "second:0".
    EXPECT_EQ(calls, (std::vector<std::string>{"second:0", "first:0"}));
    calls.clear();
    // A second message shows that the removal lasted beyond the call it was made in.
    CallMsgFilter(&msg, MSGF_DIALOGBOX);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:0"}));
}

TEST_F(HooksTest, OnlyMessageFilterHooksAreKept) {
    EXPECT_EQ(SetWindowsHook(WH_KEYBOARD, First), nullptr);
    MSG msg{};
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(UnhookWindowsHook(WH_KEYBOARD, First));
}

} // namespace
