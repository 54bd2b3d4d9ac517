// The modal loop: hooks first, the loop's own filter, idle notice, the ways it ends.
#include "tests/platform/user/user_fixture.h"

#include "platform/user/modal_loop.h"

namespace {

std::vector<std::pair<int16_t, UINT>> hooked;
bool eatKeys = false;

// Does not hand on to another hook, since SetUp checks that none was installed before it. A
// nonzero result takes the message away from the loop.
LRESULT CALLBACK Filter(int16_t code, WPARAM, LPARAM lParam) {
    const MSG* msg = (const MSG*)lParam;
    hooked.push_back({code, msg->message});
    return eatKeys && msg->message == WM_KEYDOWN;
}

class ModalLoopTest : public UserTest {
  protected:
    void SetUp() override {
        UserTest::SetUp();
        hooked.clear();
        eatKeys = false;
        owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
        dialog = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, owner);
        // Keys go to the window with the focus, so the dialog needs it before a test queues any.
        // Draining next gets the first paints out of the way of the loop under test.
        SetFocus(dialog);
        Drain();
        Forget();
        ASSERT_EQ(SetWindowsHook(WH_MSGFILTER, Filter), nullptr);
    }
    void TearDown() override {
        // SetUp expects to find no earlier hook, so this one must not stay behind for the next
        // test.
        UnhookWindowsHook(WH_MSGFILTER, Filter);
        UserTest::TearDown();
    }
    HWND owner = 0, dialog = 0;
};

TEST_F(ModalLoopTest, MessagesPassTheHooksThenTheLoopEndsWithItsDialog) {
    eatKeys = true;
    Key('A', true);
    // Posted after the key but retrieved before it, which is why the first hooked entry below is
    // WM_USER.
    PostMessage(dialog, WM_USER, 0, 0);
    SetTimer(dialog, 1, 10, nullptr); // comes after the key and the posted message
    // The loop has no other way to end here: the timer message is dispatched, the handler destroys
    // the dialog, and RunModalLoop returns true.
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (h == dialog && m == WM_TIMER)
            DestroyWindow(dialog);
    };
    platform::ModalLoop loop;
    loop.owner = owner;
    loop.dialog = dialog;
    EXPECT_TRUE(platform::RunModalLoop(loop));
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_GE(hooked.size(), 2u);
    EXPECT_EQ(hooked[0], (std::pair<int16_t, UINT>{MSGF_DIALOGBOX, WM_USER}));
    bool keyHooked = false;
    // Searches the whole list, because the key's exact place after the posted message is not part
    // of what is tested.
    for (auto& h : hooked)
        keyHooked |= h.second == WM_KEYDOWN;
    EXPECT_TRUE(keyHooked);
    EXPECT_FALSE(Got(dialog, WM_KEYDOWN)) << "the hook took it";
}

TEST_F(ModalLoopTest, TheOwnerHearsOfIdleAndQuitEndsEveryLoop) {
    int idles = 0;
    // Nothing is pending when the loop starts, so it goes idle and tells the owner. The handler's
    // quit then ends the loop with false, before a second idle notice.
    onMessage = [&](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (h == owner && m == WM_ENTERIDLE) {
            ++idles;
            EXPECT_EQ(w, MSGF_DIALOGBOX);
            EXPECT_EQ((HWND)l, dialog);
            PostQuitMessage(3);
        }
    };
    platform::ModalLoop loop;
    loop.owner = owner;
    loop.dialog = dialog;
    EXPECT_FALSE(platform::RunModalLoop(loop));
    EXPECT_EQ(idles, 1);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)) << "the quit is posted again for the outer loop";
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(ModalLoopTest, FinishedAndPreTranslate) {
    struct State {
        int seen = 0;
    } state;
    PostMessage(dialog, WM_USER, 0, 0);
    PostMessage(dialog, WM_USER + 1, 0, 0);
    platform::ModalLoop loop;
    loop.dialog = dialog;
    loop.context = &state;
    // These callbacks capture nothing and reach the count through context. Returning true claims
    // the message, so the count goes from 0 to 1 to 2 and finished then ends the loop, with the
    // dialog still in existence.
    loop.preTranslate = [](MSG*, void* c) {
        ++static_cast<State*>(c)->seen;
        return true;
    };
    loop.finished = [](void* c) { return static_cast<State*>(c)->seen == 2; };
    EXPECT_TRUE(platform::RunModalLoop(loop));
    EXPECT_EQ(state.seen, 2);
    EXPECT_FALSE(Got(dialog, WM_USER)) << "pre-translated messages are not dispatched";
}

} // namespace
