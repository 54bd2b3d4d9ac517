// Creation and destruction, window data, DefWindowProc's defaults, the host's windows.
#include "tests/platform/user/user_fixture.h"

#include "platform/kernel/faults.h"
#include "platform/kernel/modules.h"

using platform::InputKind;

namespace {

class WindowsTest : public UserTest {};

TEST_F(WindowsTest, CreationMessagesArriveDuringTheCall) {
    CREATESTRUCT seenCs{};
    BOOL visibleInCreate = TRUE;
    // The handler runs inside CreateWindowEx, while Make has not yet returned, and the structure
    // behind lParam is copied because it is promised only for the length of the call.
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM l) {
        if (m == WM_CREATE) {
            seenCs = *(const CREATESTRUCT*)l;
            visibleInCreate = IsWindowVisible(h);
        }
    };
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    ASSERT_NE(w, 0);
    std::vector<UINT> m = Messages(w);
    ASSERT_GE(m.size(), 4u);
    // Only the first four messages have a fixed order here; WM_SHOWWINDOW just has to be among
    // those that follow.
    EXPECT_EQ(std::vector<UINT>(m.begin(), m.begin() + 4),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_TRUE(Got(w, WM_SHOWWINDOW));
    // Starts as TRUE, so this also fails if WM_CREATE did not come. WS_VISIBLE was asked for, yet
    // the window is not visible until after WM_CREATE.
    EXPECT_FALSE(visibleInCreate);
    EXPECT_EQ(seenCs.cx, 640);
    EXPECT_EQ(seenCs.cy, 480);
    // WS_POPUP is the top bit of the 32, so both sides are made unsigned to keep a signed style
    // from comparing as negative.
    EXPECT_EQ((DWORD)seenCs.style, (DWORD)(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(seenCs.dwExStyle, (DWORD)WS_EX_TOPMOST);
    EXPECT_EQ(seenCs.hInstance, session->Instance());
    EXPECT_EQ((DWORD)GetWindowLong(w, GWL_STYLE), (DWORD)(WS_POPUP | WS_VISIBLE));
}

TEST_F(WindowsTest, ACreateResultOfMinusOneFailsTheCreation) {
    // The handle is not known before creation starts, so the answer is set from inside the
    // WM_CREATE message; Proc reads it once the handler returns.
    onMessage = [&](HWND h, UINT m, WPARAM, LPARAM) {
        if (m == WM_CREATE)
            answers[{h, WM_CREATE}] = -1;
    };
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    EXPECT_EQ(w, 0);
    ASSERT_FALSE(seen.empty());
    // Make gives back 0, so the handle of the abandoned window has to come from the first message
    // it received.
    HWND made = seen[0].hwnd;
    EXPECT_TRUE(Got(made, WM_DESTROY));
    EXPECT_TRUE(Got(made, WM_NCDESTROY));
    EXPECT_FALSE(Got(made, WM_SHOWWINDOW));
    EXPECT_FALSE(IsWindow(made));
}

TEST_F(WindowsTest, CreationFailures) {
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, session->Instance(),
                             nullptr),
              0);
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 1, 1, 0x7777), 0) << "a child needs a parent";
    // The count is read here, after the failed calls above, so the fault lands on the next
    // creation whatever came before. The last line of the test shows that creation works again.
    platform::FailNthCall("CreateWindowEx", platform::CallCount("CreateWindowEx") + 1);
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 1, 1), 0);
    EXPECT_TRUE(seen.empty()) << "a failed creation sends nothing";
    EXPECT_NE(Make(WS_POPUP, 0, 0, 1, 1), 0);
}

// The host's window is made once the window has its text; a window to be shown at once cannot
// be without one, a hidden one gets it when it changes.
TEST_F(WindowsTest, AVisibleWindowWhoseHostCannotBeMadeIsNotCreated) {
    // The fault hits the host window that would be made during the creation below.
    platform::FailNthCall("CreateHostWindow", platform::CallCount("CreateHostWindow") + 1);
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    EXPECT_EQ(w, 0);
    ASSERT_FALSE(seen.empty());
    HWND made = seen[0].hwnd;
    // The exact list matters: the host is tried after WM_NCCREATE and before WM_CREATE. A window
    // that did not get WM_CREATE gets no WM_DESTROY either, only WM_NCDESTROY.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(made));
    EXPECT_TRUE(display().HostWindows().empty());
    EXPECT_FALSE(display().InputGrabbed());
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
    // Retrieves whatever may still be queued; the count must stay at the two messages from the
    // creation.
    Drain();
    EXPECT_EQ(Messages().size(), 2u) << "nothing was left queued for the dead window";

    HWND next = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    ASSERT_NE(next, 0) << "only that one host failed";
    ASSERT_EQ(display().HostWindows().size(), 1u);
    EXPECT_EQ(display().HostWindows()[0].id, next);
    EXPECT_TRUE(display().InputGrabbed());
}

TEST_F(WindowsTest, AHiddenWindowGetsItsHostWhenShown) {
    // The same fault as for a visible window, but here creation survives it. The window exists
    // without a host until ShowWindow tries again, and that attempt succeeds because the fault
    // covered one call.
    platform::FailNthCall("CreateHostWindow", platform::CallCount("CreateHostWindow") + 1);
    HWND w = Make(WS_POPUP, 10, 10, 100, 80);
    ASSERT_NE(w, 0);
    EXPECT_TRUE(Got(w, WM_CREATE));
    EXPECT_TRUE(display().HostWindows().empty());
    ShowWindow(w, SW_SHOW);
    ASSERT_EQ(display().HostWindows().size(), 1u);
    EXPECT_EQ(display().HostWindows()[0].id, w);
    EXPECT_EQ(display().HostWindows()[0].width, 100);
    EXPECT_TRUE(display().HostWindows()[0].visible);
}

TEST_F(WindowsTest, RegisterClassRules) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = session->Instance();
    wc.lpszClassName = "Recorder";
    // The fixture's SetUp has already registered "Recorder" for this instance.
    EXPECT_EQ(RegisterClass(&wc), 0) << "the same name twice";
    wc.lpszClassName = "Another";
    platform::FailNthCall("RegisterClass", platform::CallCount("RegisterClass") + 1);
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_NE(RegisterClass(&wc), 0);
    WNDCLASS got{};
    EXPECT_TRUE(GetClassInfo(session->Instance(), "another", &got)) << "names ignore case";
    HWND w = Make(WS_POPUP, 0, 0, 1, 1, 0, 0, "Another");
    // A refused unregistration leaves the class in place, so the same call succeeds once its last
    // window is destroyed.
    EXPECT_FALSE(UnregisterClass("Another", session->Instance())) << "a window still uses it";
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Another", session->Instance()));
}

TEST_F(WindowsTest, WindowWordsAndRelations) {
    HWND top = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 150);
    // For a child window the menu argument carries the control id, which GetDlgCtrlID and
    // GetDlgItem read back.
    HWND child = CreateWindowEx(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, top,
                                (HMENU)42, session->Instance(), nullptr);
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, child);
    // The same parent argument means an owner here, because the style lacks WS_CHILD. The owned
    // popup is no child of top but still dies with it.
    HWND owned = Make(WS_POPUP, 0, 0, 20, 20, top);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), top);
    EXPECT_EQ(GetWindowWord(grandchild, GWW_HWNDPARENT), child);
    EXPECT_EQ(GetWindowWord(owned, GWW_HWNDPARENT), top) << "a popup's owner";
    EXPECT_EQ(GetWindowWord(top, GWW_HWNDPARENT), 0);
    EXPECT_EQ(GetWindowWord(child, GWW_HINSTANCE), session->Instance());
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(top, 42), child);
    EXPECT_NE(GetWindowLong(child, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(GetWindowLong(top, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_TRUE(IsChild(top, grandchild));
    RECT r;
    GetWindowRect(grandchild, &r);
    // The caption window's client area starts inside its border and caption bar.
    EXPECT_EQ(r.left, 10 + 1 + 5 + 1);
    // Going down from the screen's top: window at 10, border 1, caption 19, child at 5, grandchild
    // at 1, which makes 36. The horizontal sum has no caption and comes to 17.
    EXPECT_EQ(r.top, 10 + 1 + 19 + 5 + 1);
    GetClientRect(top, &r);
    // The client area loses a border of 1 on each side, so 200 becomes 198; the height also loses
    // the caption, 150 - 2 - 19 = 129.
    EXPECT_EQ(r.right, 198);
    EXPECT_EQ(r.bottom, 150 - 2 - 19);
    // Destroying the parent takes the children and the owned window with it.
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_TRUE(Got(owned, WM_DESTROY));
}

TEST_F(WindowsTest, ExtraBytesHoldLittleEndianWordsAndLongsInsideTheirSize) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = session->Instance();
    // Six bytes per window, so the last offset that fits is 4 for a word and 2 for a long.
    wc.cbWndExtra = 6;
    wc.cbClsExtra = 4;
    wc.lpszClassName = "Extras";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = Make(WS_POPUP, 0, 0, 10, 10, 0, 0, "Extras");
    ASSERT_NE(w, 0);

    // The bytes are now 44 33 22 11 00 00, so the word at offset 1 reads 33 22, which is 0x2233.
    // Offsets count bytes and need no alignment.
    EXPECT_EQ(SetWindowLong(w, 0, 0x11223344), 0) << "extra bytes start at zero";
    EXPECT_EQ(GetWindowWord(w, 0), 0x3344);
    EXPECT_EQ(GetWindowWord(w, 1), 0x2233);
    EXPECT_EQ(SetWindowWord(w, 4, 0xBEEF), 0);
    // Before this the bytes are 44 33 22 11 EF BE, and offset 3 covers 11 EF. Writing 5A A5 there
    // gives 44 33 22 5A A5 BE, from which both longs below are read.
    EXPECT_EQ(SetWindowWord(w, 3, 0xA55A), 0xEF11) << "the old word straddles both values";
    EXPECT_EQ((DWORD)GetWindowLong(w, 0), 0x5A223344u);
    EXPECT_EQ((DWORD)GetWindowLong(w, 2), 0xBEA55A22u);
    // Returns the old long and leaves 44 33 04 03 02 01, so the word at 4 becomes 0x0102 while the
    // word at 0 keeps 0x3344.
    EXPECT_EQ((DWORD)SetWindowLong(w, 2, 0x01020304), 0xBEA55A22u);
    EXPECT_EQ(GetWindowWord(w, 4), 0x0102);

    // Words and longs that would reach past the end, or start before it, are refused whole.
    EXPECT_EQ(GetWindowLong(w, 3), 0);
    // A long at 3 would end at byte 7 of 6. It must not be written in part, which the unchanged
    // long at 2 shows further down.
    EXPECT_EQ(SetWindowLong(w, 3, -1), 0);
    EXPECT_EQ(GetWindowWord(w, 5), 0);
    EXPECT_EQ(SetWindowWord(w, 5, 0xFFFF), 0);
    EXPECT_EQ(SetWindowWord(w, -2, 0xFFFF), 0);
    EXPECT_EQ((DWORD)GetWindowLong(w, 2), 0x01020304u) << "a refused write changed nothing";
    EXPECT_EQ(GetWindowWord(w, 0), 0x3344);

    // The class has 4 extra bytes, zero from the start. A long at 0 and a word at 2 just fit; a
    // long at 1 and a word at 3 would reach past the end and give 0 as well.
    EXPECT_EQ(GetClassLong(w, 0), 0);
    EXPECT_EQ(GetClassWord(w, 2), 0);
    EXPECT_EQ(GetClassLong(w, 1), 0);
    EXPECT_EQ(GetClassWord(w, 3), 0);
    EXPECT_EQ(GetClassWord(w, GCW_CBWNDEXTRA), 6);
    EXPECT_EQ(GetClassLong(0, 0), 0);
}

// The headless display keeps nothing of a window: what it shows of the host windows is the
// window system's one record, which must agree with the windows after every change.
TEST_F(WindowsTest, TheHostRecordFollowsPlaceStackingAndVisibility) {
    // Leaves place, size and activation alone, so these SetWindowPos calls change the stacking and
    // nothing else.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    HWND c = Make(WS_POPUP | WS_VISIBLE, 20, 20, 50, 50);
    // The steps build on each other: each expected order starts from the one the step before left,
    // so they cannot be reordered on their own.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<HWND> bottomFirst;
    } steps[] = {
        {"made", [] {}, {a, b, c}},
        {"a to the top", [&] { SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, keep); }, {b, c, a}},
        {"a to the bottom", [&] { SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, keep); }, {a, b, c}},
        {"c below a", [&] { SetWindowPos(c, a, 0, 0, 0, 0, keep); }, {c, a, b}},
        {"b moved and sized", [&] { MoveWindow(b, 100, 120, 60, 40, TRUE); }, {c, a, b}},
        {"a hidden", [&] { ShowWindow(a, SW_HIDE); }, {c, a, b}},
        {"c destroyed", [&] { DestroyWindow(c); }, {a, b}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        std::vector<HWND> order;
        // Hiding does not take a window out of the record: a stays in its place with `visible`
        // false. Only destroying c removes an entry.
        for (const platform::HostWindowDesc& h : display().HostWindows()) {
            order.push_back(h.id);
            RECT r;
            GetWindowRect(h.id, &r);
            EXPECT_EQ(h.x, r.left);
            EXPECT_EQ(h.y, r.top);
            EXPECT_EQ(h.width, r.right - r.left);
            EXPECT_EQ(h.height, r.bottom - r.top);
            EXPECT_EQ(h.visible, IsWindowVisible(h.id) != FALSE);
        }
        EXPECT_EQ(order, step.bottomFirst);
        std::vector<HWND> windowSystem; // GetWindow goes top first
        // The walk starts from a, so a has to stay alive through every step. Inserting at the
        // front turns the top-first walk into the record's bottom-first order.
        for (HWND h = GetWindow(a, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT))
            windowSystem.insert(windowSystem.begin(), h);
        EXPECT_EQ(order, windowSystem);
    }
}

TEST_F(WindowsTest, TextThroughMessages) {
    HWND w = CreateWindowEx(0, "Recorder", "Hello", WS_POPUP, 0, 0, 10, 10, 0, 0,
                            session->Instance(), nullptr);
    char text[16];
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "Hello");
    ASSERT_EQ(display().HostWindows().size(), 1u);
    EXPECT_EQ(display().HostWindows()[0].title, "Hello");
    SetWindowText(w, "A longer title");
    EXPECT_EQ(GetWindowTextLength(w), 14);
    // The size includes the terminating zero, so 5 leaves room for 4 characters; the return value
    // counts those copied, not the 14 of the full title.
    EXPECT_EQ(GetWindowText(w, text, 5), 4);
    EXPECT_STREQ(text, "A lo");
}

TEST_F(WindowsTest, SystemMetrics) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
    // The plus turns the lambda without captures into a plain function pointer, which can then be
    // cast to FARPROC.
    HMODULE pen = platform::LoadPenModule((FARPROC) + [] {});
    ASSERT_NE(pen, 0);
    // The metric is the module's handle, returned as a signed 16-bit value; the cast keeps a
    // handle of 0x8000 or more comparable.
    EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), (int16_t)pen);
}

TEST_F(WindowsTest, CloseDefaults) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
    } cases[] = {
        {"WM_CLOSE", [](HWND w) { SendMessage(w, WM_CLOSE, 0, 0); }},
        {"SC_CLOSE", [](HWND w) { SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4",
         [this](HWND) {
             Key(VK_MENU, true, true);
             Key(VK_F4, true, true);
             Drain();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
        // The Alt+F4 case goes through key input, which reaches the focus window. It also needs
        // the Drain in its action, while the two SendMessage cases are finished when the call
        // returns.
        SetFocus(w);
        Drain();
        c.act(w);
        EXPECT_FALSE(IsWindow(w));
    }
}

TEST_F(WindowsTest, AFullScreenTopmostWindowGrabsInputWhileItIsUp) {
    HWND small = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, WS_EX_TOPMOST);
    // Being topmost is not enough: 100 by 100 does not cover the 640 by 480 screen.
    EXPECT_FALSE(display().InputGrabbed());
    HWND saver = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    EXPECT_TRUE(display().InputGrabbed());
    bool found = false;
    for (const auto& h : display().HostWindows())
        if (h.id == saver) {
            found = true;
            EXPECT_TRUE(h.fullScreen);
            EXPECT_TRUE(h.topmost);
            EXPECT_TRUE(h.visible);
        }
    EXPECT_TRUE(found);
    // The record runs bottom first, so its last entry is the topmost window.
    EXPECT_EQ(display().HostWindows().back().id, saver) << "raised above the others";
    DestroyWindow(saver);
    EXPECT_FALSE(display().InputGrabbed());
    EXPECT_EQ(display().HostWindows().size(), 1u);
    DestroyWindow(small);
}

// The display is asked once per change, for the window the window system chose, and grabs
// nothing of its own accord.
TEST_F(WindowsTest, TheGrabIsAskedForOnlyWhenTheFullScreenWindowComesOrGoes) {
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
    HWND saver = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    // Covers the screen but is not topmost, and the next one is topmost but small, so neither adds
    // a grab call when it is shown or hidden.
    HWND plain = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    HWND small = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, 0, WS_EX_TOPMOST);
    struct Step {
        const char* what;
        std::function<void()> act;
        // The whole history of calls up to and including this step, as the record is not cleared
        // between steps. A window's handle is a grab for it and 0 a release; moving the saver to x
        // = 1 uncovers a column and so adds a 0.
        std::vector<uint16_t> calls;
    } steps[] = {
        {"shown, then others", [] {}, {saver}},
        {"others hidden",
         [&] {
             ShowWindow(small, SW_HIDE);
             ShowWindow(plain, SW_HIDE);
         },
         {saver}},
        {"no longer covering", [&] { SetWindowPos(saver, 0, 1, 0, 640, 480, keep); }, {saver, 0}},
        {"covering again",
         [&] { SetWindowPos(saver, 0, 0, 0, 640, 480, keep); },
         {saver, 0, saver}},
        {"hidden", [&] { ShowWindow(saver, SW_HIDE); }, {saver, 0, saver, 0}},
        {"shown", [&] { ShowWindow(saver, SW_SHOW); }, {saver, 0, saver, 0, saver}},
        {"destroyed", [&] { DestroyWindow(saver); }, {saver, 0, saver, 0, saver, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(display().GrabCalls(), step.calls);
        EXPECT_EQ(display().GrabbedFor(), step.calls.back());
    }
}

TEST_F(WindowsTest, TerminateDestroysTheWindowsAndQuits) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, WS_EX_TOPMOST);
    // Hidden first, so the check after the termination shows that the pointer is brought back.
    ShowCursor(FALSE);
    EXPECT_FALSE(display().PointerVisible());
    platform::InputEvent e;
    e.kind = InputKind::Terminate;
    Input(e);
    MSG msg;
    // GetMessage returns FALSE for WM_QUIT but still fills in the message, which the next line
    // reads.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_TRUE(Got(a, WM_DESTROY));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_TRUE(display().PointerVisible());
    EXPECT_FALSE(display().InputGrabbed());
    EXPECT_TRUE(platform::TerminateRequested());
}

} // namespace

namespace {

class CaptionTest : public UserTest {};

TEST_F(CaptionTest, AWindowMovesByItsCaption) {
    // Read before the window exists, to compare with what is uncovered after the move.
    uint32_t desktop = Pixel(110, 110);
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100);
    Drain();
    using platform::InputKind;
    // Press on the caption bar, drag by (30, 20), let go.
    platform::InputEvent e;
    e.button = 1;
    e.kind = InputKind::MouseMove;
    e.x = 150;
    e.y = 110;
    // The whole gesture is queued ahead with its times, because the drag runs its own loop inside
    // DispatchMessage and the test gets no turn to add input until the button is up.
    display().QueueInput(10, e);
    e.kind = InputKind::ButtonDown;
    display().QueueInput(10, e);
    e.kind = InputKind::MouseMove;
    e.x = 180;
    e.y = 130;
    display().QueueInput(20, e);
    e.kind = InputKind::ButtonUp;
    display().QueueInput(30, e);
    MSG msg;
    // Goes on while the clock has not reached the release at 30 or something is still waiting;
    // normally the break after the caption press ends it first.
    while (display().Now() < 30 || PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
        if (!GetMessage(&msg, 0, 0, 0))
            break;
        DispatchMessage(&msg);
        if (msg.message == WM_NCLBUTTONDOWN) {
            EXPECT_EQ(msg.wParam, HTCAPTION);
            break; // the drag ran inside the dispatch
        }
    }
    RECT r;
    GetWindowRect(w, &r);
    // Dragging from (150, 110) to (180, 130) moves the window by (30, 20), from (100, 100) to
    // (130, 120).
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(Pixel(130, 125), 0x00000000u) << "the border drawn at the new place";
    // The old and new rectangles overlap; (110, 110) lies in the old one but left of and above the
    // new one, so only a repaint of the desktop can restore it.
    EXPECT_EQ(Pixel(110, 110), desktop) << "the desktop back at the old place";
}

} // namespace
