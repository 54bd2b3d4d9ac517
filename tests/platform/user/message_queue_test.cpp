// Retrieval order and the filters and flags of PeekMessage.
#include "tests/platform/user/user_fixture.h"

using platform::InputKind;

namespace {

class MessageQueueTest : public UserTest {};

TEST_F(MessageQueueTest, PostedThenQuitThenInputThenPaintThenTimer) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    ASSERT_NE(w, 0);
    Drain(); // the first paint
    // The timer is made due first and the quit is posted between the two posted messages, so the
    // order of retrieval can't simply be the order in which things were made pending.
    ASSERT_NE(SetTimer(w, 7, 10, nullptr), 0);
    ASSERT_FALSE(display().WaitForInput(10, nullptr)); // the timer is due now
    InvalidateRect(w, nullptr, FALSE);
    Key('A', true);
    PostMessage(w, WM_USER + 1, 0, 0);
    PostQuitMessage(4);
    PostMessage(w, WM_USER + 2, 0, 0);

    std::vector<UINT> order;
    MSG msg;
    // Six is the number of messages expected. The bound is tested before PeekMessage, so no
    // seventh message is taken, and a paint or timer that kept coming could not hang the test.
    for (int i = 0; i < 6 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
        order.push_back(msg.message);
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 4);
        }
        // Retrieving WM_PAINT does not clear the update region. Unless it is validated here, the
        // next look would find the paint again and the timer would never get its turn.
        if (msg.message == WM_PAINT)
            ValidateRect(w, nullptr);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_QUIT, WM_KEYDOWN, WM_PAINT,
                                        WM_TIMER}));
}

TEST_F(MessageQueueTest, GetMessageReturnsFalseForQuitWithItsCode) {
    PostQuitMessage(9);
    MSG msg;
    // The false result only marks the quit; the message is still filled in, with the exit code in
    // wParam.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 9);
}

TEST_F(MessageQueueTest, PeekFlagsAndFilters) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, a);
    Drain();
    // Each message goes to a different window, and the cases only look, so every case meets the
    // same two messages whatever ran before it.
    PostMessage(b, WM_USER, 1, 0);
    PostMessage(child, WM_USER + 5, 2, 0);
    MSG msg;

    // A range of 0 to 0 means no range. The fourth case starts at WM_USER + 1, so it passes over
    // the message for b, posted earlier, and finds WM_USER + 5.
    struct Case {
        HWND filter;
        UINT first, last;
        bool found;
        UINT message;
    } cases[] = {
        {a, 0, 0, true, WM_USER + 5},    // the window filter takes children too
        {b, 0, 0, true, WM_USER},        //
        {a, WM_USER, WM_USER, false, 0}, // the range excludes the child's message
        {0, WM_USER + 1, WM_USER + 9, true, WM_USER + 5},
        {0, WM_KEYFIRST, WM_KEYLAST, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "filter " << c.filter << " " << c.first << ".." << c.last);
        bool found = PeekMessage(&msg, c.filter, c.first, c.last, PM_NOREMOVE | PM_NOYIELD);
        EXPECT_EQ(found, c.found);
        // The message is compared only after a successful look, since a failed one gives no
        // message to compare.
        if (found && c.found) {
            EXPECT_EQ(msg.message, c.message);
        }
    }
    // PM_NOREMOVE left both; PM_REMOVE takes one at a time.
    EXPECT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    // The child's message is still queued here, but the filter for b does not match it. The
    // unfiltered call after this one takes it.
    EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

// The sand's input test: queued input for the window counts, input for another window does
// not, and looking leaves the input queued.
TEST_F(MessageQueueTest, PeekingForInputLeavesItQueued) {
    HWND saver = Make(WS_POPUP | WS_VISIBLE, 0, 0, 320, 480);
    HWND other = Make(WS_POPUP | WS_VISIBLE, 320, 0, 320, 480);
    SetFocus(saver);
    Drain();
    MSG msg;
    // The saver covers x from 0 to 319 and the other window 320 to 639, so 400 falls on the other
    // window. The key below goes to the saver because it has the focus.
    Mouse(InputKind::MouseMove, 400, 100); // over the other window
    EXPECT_FALSE(PeekMessage(&msg, saver, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE | PM_NOYIELD));
    EXPECT_TRUE(PeekMessage(&msg, other, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE | PM_NOYIELD));
    Key('Q', true);
    EXPECT_TRUE(PeekMessage(&msg, saver, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, 'Q');
    // The same look again: it would fail if the one before had taken the key.
    EXPECT_TRUE(PeekMessage(&msg, saver, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    Forget();
    Drain();
    // One of each shows that the repeated looks neither lost nor doubled the input.
    EXPECT_EQ(Count(saver, WM_KEYDOWN), 1);
    EXPECT_EQ(Count(other, WM_MOUSEMOVE), 1);
}

TEST_F(MessageQueueTest, TranslateMessageMakesCharactersFromKeys) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(w);
    Drain();
    Forget();
    // The last argument is the character the key yields. F1 below is given none, so it must
    // produce no WM_CHAR.
    Key('A', true, false, 'a');
    Key('A', false);
    Key(VK_F1, true);
    Drain();
    std::vector<UINT> keys;
    for (const Seen& s : seen)
        if (s.message >= WM_KEYFIRST && s.message <= WM_KEYLAST)
            keys.push_back(s.message);
    // WM_CHAR comes before the WM_KEYUP that was queued earlier, because TranslateMessage posts it
    // and posted messages are retrieved ahead of input.
    EXPECT_EQ(keys, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN}));
    for (const Seen& s : seen)
        if (s.message == WM_CHAR) {
            EXPECT_EQ(s.wParam, 'a');
        }
}

TEST_F(MessageQueueTest, AltKeysArriveAsSystemKeys) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(w);
    Drain();
    Forget();
    Key(VK_MENU, true, true);
    Key('X', true, true);
    Key('X', false, true);
    // Alt itself goes up with the Alt flag already off, yet its release is still expected as
    // WM_SYSKEYUP.
    Key(VK_MENU, false);
    Drain();
    EXPECT_EQ(Messages(w),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP}));
    for (const Seen& s : seen)
        if (s.message == WM_SYSKEYDOWN && s.wParam == 'X') {
            EXPECT_NE(s.lParam & (1L << 29), 0) << "the Alt bit";
        }
}

TEST_F(MessageQueueTest, MouseMovesAreMergedAndTargetTheWindowUnderThePointer) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 100, 0, 100, 100);
    Drain();
    Forget();
    // Both moves are queued before anything is retrieved, so only the last position counts: a gets
    // no move at all, though the pointer was over it first.
    Mouse(InputKind::MouseMove, 10, 10);
    Mouse(InputKind::MouseMove, 150, 20);
    Drain();
    EXPECT_EQ(Count(a, WM_MOUSEMOVE), 0);
    ASSERT_EQ(Count(b, WM_MOUSEMOVE), 1);
    for (const Seen& s : seen)
        if (s.message == WM_MOUSEMOVE) {
            // The left edge of b is at 100, so screen x 150 becomes 50, while y stays 20.
            // GetCursorPos below gives screen coordinates instead.
            EXPECT_EQ(s.lParam, MAKELPARAM(50, 20)); // client coordinates
        }
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 20);
}

TEST_F(MessageQueueTest, DoubleClicksOnlyForClassesThatAskForThem) {
    struct Case {
        const char* cls;
        // Milliseconds between the two presses. 400 must still count as a double click and 600
        // must not, so the limit lies between them.
        uint32_t gap;
        UINT second;
    } cases[] = {
        {"RecorderDbl", 0, WM_LBUTTONDBLCLK},
        {"RecorderDbl", 400, WM_LBUTTONDBLCLK},
        {"RecorderDbl", 600, WM_LBUTTONDOWN}, // too slow
        {"Recorder", 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << " gap " << c.gap);
        HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, c.cls);
        Drain();
        Forget();
        // Starting 1000 ms ahead also keeps the first press of a case too late to pair with the
        // last press of the case before, as 600 ms is already too slow.
        uint32_t t0 = display().Now() + 1000;
        platform::InputEvent e;
        e.x = e.y = 10;
        e.button = 1;
        for (int i = 0; i < 2; ++i) {
            e.kind = InputKind::ButtonDown;
            display().QueueInput(t0 + i * c.gap, e);
            e.kind = InputKind::ButtonUp;
            // Each release has the same time as its press, and with a gap of 0 all four events
            // share one time, so events of equal time must keep the order in which they were
            // queued.
            display().QueueInput(t0 + i * c.gap, e);
        }
        MSG msg;
        std::vector<UINT> buttons;
        // GetMessage waits for events that are not due yet. The loop ends at four buttons because
        // another call could wait with nothing left to come.
        while (buttons.size() < 4 && GetMessage(&msg, 0, 0, 0)) {
            // WM_MOUSEMOVE lies just below this range, so moves are dispatched but not counted.
            if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK)
                buttons.push_back(msg.message);
            DispatchMessage(&msg);
        }
        EXPECT_EQ(buttons,
                  (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP}));
        DestroyWindow(w);
    }
}

TEST_F(MessageQueueTest, SendMessageCallsTheProcedureAtOnce) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    // The fixture's window procedure returns this value for the given window and message. Nothing
    // is retrieved from the queue before the check, so the result can only come from a direct
    // call.
    answers[{w, WM_USER}] = 1234;
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 1234);
    // 0x7777 is not a window: sending to it gives 0 and posting to it fails.
    EXPECT_EQ(SendMessage(0x7777, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));
}

} // namespace
