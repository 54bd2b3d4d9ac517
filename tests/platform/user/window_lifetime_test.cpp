// Windows whose procedures destroy themselves, their parents and their siblings from inside
// the calls the window system makes to them. Under AddressSanitizer this shows that no frame
// of the window system reads a destroyed window's memory; the checks show that no message
// reaches a window after its WM_NCDESTROY, that the focus, the activation, the capture and the
// parent links never name a dead window, and that every window's end is told exactly once.
#include "harness/headless_session.h"
#include "platform/user/window_system.h"

#include <gtest/gtest.h>
#include <win16.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the windows' own messages say about each handle.
struct Life {
    bool alive = false; // from WM_NCCREATE to WM_NCDESTROY
    bool destroyed = false;
};

class LifetimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        current = this;
        platform::HeadlessOptions options;
        options.width = 320;
        options.height = 240;
        session = std::make_unique<platform::HeadlessSession>(options);
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = session->Instance();
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "Chaos";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override {
        session.reset();
        current = nullptr;
    }

    // The saver's generator formula: the same choices on every run.
    int Roll(int n) {
        dice = dice * 214013u + 2531011u;
        return (int)((dice >> 16) & 0x7FFF) % n;
    }

    void Fault(const std::string& what, HWND hwnd, UINT message) {
        if (faults++ == 0)
            firstFault = what + " (window " + std::to_string(hwnd) + ", message " +
                         std::to_string(message) + ")";
    }

    // 0 or a live window: a handle the window system gives out never names a dead one.
    void CheckNamed(HWND h, const char* what, HWND hwnd, UINT message) {
        if (h != 0 && !IsWindow(h))
            Fault(std::string(what) + " names a dead window", hwnd, message);
    }

    HWND Make(DWORD style, HWND parent) {
        if (created >= budget)
            return 0;
        return CreateWindow("Chaos", "", style, (int16_t)Roll(280), (int16_t)Roll(200),
                            (int16_t)(20 + Roll(120)), (int16_t)(20 + Roll(90)), parent, 0,
                            session->Instance(), nullptr);
    }

    HWND Sibling(HWND hwnd) {
        HWND s = GetWindow(hwnd, Roll(2) ? GW_HWNDNEXT : GW_HWNDPREV);
        return s ? s : GetWindow(hwnd, GW_HWNDFIRST);
    }

    // One of the things a procedure may do to the windows around it while the window system
    // is in the middle of a call.
    void Mischief(HWND hwnd) {
        switch (Roll(14)) {
        case 0: DestroyWindow(hwnd); break;
        case 1: DestroyWindow(GetParent(hwnd)); break;
        case 2: DestroyWindow(Sibling(hwnd)); break;
        case 3: DestroyWindow(GetWindow(hwnd, GW_CHILD)); break;
        case 4: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case 5: Make(WS_CHILD | WS_VISIBLE | WS_BORDER, hwnd); break;
        case 6: ShowWindow(hwnd, Roll(2) ? SW_HIDE : SW_SHOW); break;
        case 7: SetFocus(Roll(2) ? hwnd : Sibling(hwnd)); break;
        case 8: SetActiveWindow(GetParent(hwnd) ? GetParent(hwnd) : hwnd); break;
        case 9:
            MoveWindow(hwnd, (int16_t)Roll(280), (int16_t)Roll(200), (int16_t)(10 + Roll(100)),
                       (int16_t)(10 + Roll(80)), TRUE);
            break;
        case 10: EnableWindow(hwnd, Roll(2)); break;
        case 11:
            InvalidateRect(GetParent(hwnd), nullptr, TRUE);
            UpdateWindow(GetParent(hwnd));
            break;
        case 12: SetCapture(hwnd); break;
        default: SetTimer(hwnd, 1, 10, nullptr); break;
        }
    }

    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        Life& life = lives[hwnd];
        if (message == WM_NCCREATE) {
            if (life.alive)
                Fault("a live window's handle given to a new window", hwnd, message);
            life = Life{true, false};
            ++created;
        } else if (!life.alive) {
            Fault("a message after WM_NCDESTROY", hwnd, message);
        }
        if (message == WM_DESTROY) {
            if (life.destroyed)
                Fault("WM_DESTROY twice", hwnd, message);
            life.destroyed = true;
        }
        CheckNamed(GetFocus(), "the focus", hwnd, message);
        CheckNamed(GetActiveWindow(), "the active window", hwnd, message);
        CheckNamed(GetCapture(), "the capture", hwnd, message);
        CheckNamed(GetParent(hwnd), "the parent", hwnd, message);
        if (depth < 6 && Roll(5) == 0) {
            ++depth;
            Mischief(hwnd);
            --depth;
        }
        LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            // Its own last message may still talk to it; nothing after it may.
            lives[hwnd].alive = false;
            ++ended;
        }
        return result;
    }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        return current->Handle(hwnd, message, wParam, lParam);
    }

    void Input(platform::InputKind kind, int x, int y) {
        platform::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = 1;
        e.vk = VK_SPACE;
        session->Display().QueueInput(session->Display().Now(), e);
        platform::TakeDisplayInput();
    }

    void Drain() {
        MSG msg;
        for (int i = 0; i < 200 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // Two top-level windows (one owned by the other) with children and grandchildren, then
    // the outside world pokes at them, then whatever is left is destroyed.
    void Round() {
        std::vector<HWND> made;
        auto keep = [&](HWND h) {
            if (h)
                made.push_back(h);
            return h;
        };
        HWND owner = keep(Make(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0));
        keep(Make(WS_POPUP | WS_BORDER | WS_VISIBLE, owner));
        for (size_t i = 0; i < made.size() && made.size() < 12; ++i)
            for (int k = Roll(4); k > 0; --k)
                keep(Make(WS_CHILD | WS_VISIBLE | WS_BORDER, made[i]));
        for (int step = 0; step < 10 && !made.empty(); ++step) {
            HWND target = made[(size_t)Roll((int)made.size())];
            switch (Roll(4)) {
            case 0: Mischief(target); break;
            case 1:
                Input(platform::InputKind::ButtonDown, Roll(320), Roll(240));
                Input(platform::InputKind::ButtonUp, Roll(320), Roll(240));
                break;
            case 2:
                Input(platform::InputKind::MouseMove, Roll(320), Roll(240));
                Input(platform::InputKind::KeyDown, 0, 0);
                break;
            default: break;
            }
            Drain();
        }
        for (HWND h : made)
            if (IsWindow(h) && GetParent(h) == 0)
                DestroyWindow(h);
        for (HWND h : made)
            if (IsWindow(h))
                DestroyWindow(h);
        Drain();
        for (HWND h : made)
            if (IsWindow(h))
                Fault("a window outlived its round", h, 0);
        CheckNamed(GetFocus(), "the focus after the round", 0, 0);
        CheckNamed(GetActiveWindow(), "the active window after the round", 0, 0);
        CheckNamed(GetCapture(), "the capture after the round", 0, 0);
    }

    std::unique_ptr<platform::HeadlessSession> session;
    std::array<Life, 65536> lives{};
    uint32_t dice = 1;
    int depth = 0;
    int created = 0, ended = 0, budget = 0;
    int faults = 0;
    std::string firstFault;
    HWND keeper = 0;
    int reused = 0;

  public:
    static LifetimeTest* current;
    friend LRESULT CALLBACK VictimProc(HWND, UINT, WPARAM, LPARAM);
};

LifetimeTest* LifetimeTest::current = nullptr;

TEST_F(LifetimeTest, HundredThousandWindowsDestroyingEachOtherFromTheirCallbacks) {
    budget = 100000;
    while (created < budget)
        Round();
    EXPECT_EQ(faults, 0) << firstFault;
    EXPECT_EQ(created, ended) << "every window that began got WM_NCDESTROY once";
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetActiveWindow(), 0);
    // The class counts its windows right: with none left it can go.
    EXPECT_TRUE(UnregisterClass("Chaos", session->Instance()));
}

// A frame that is still working on a window its procedure destroyed keeps that window's
// handle from going to a new window, even when more windows are made meanwhile than there are
// handles; once the frame is done, the handle is free again.
LRESULT CALLBACK VictimProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LifetimeTest* t = LifetimeTest::current;
    if (message == WM_SHOWWINDOW) {
        DestroyWindow(hwnd);
        for (int i = 0; i < 70000; ++i) {
            HWND h = CreateWindow("Chaos", "", WS_CHILD, 0, 0, 1, 1, t->keeper, 0,
                                  t->session->Instance(), nullptr);
            t->reused += h == hwnd;
            DestroyWindow(h);
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(LifetimeTest, HandleOfAWindowDestroyedInACallbackWaitsForTheCallToEnd) {
    budget = 1000000;
    depth = 100; // no mischief: only the victim's procedure acts
    keeper = CreateWindow("Chaos", "", WS_POPUP, 0, 0, 10, 10, 0, 0, session->Instance(), nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = VictimProc;
    wc.hInstance = session->Instance();
    wc.lpszClassName = "Victim";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND victim =
        CreateWindow("Victim", "", WS_POPUP, 0, 0, 10, 10, 0, 0, session->Instance(), nullptr);
    ASSERT_NE(keeper, 0);
    ASSERT_NE(victim, 0);
    ShowWindow(victim, SW_SHOW);
    EXPECT_EQ(reused, 0);
    EXPECT_FALSE(IsWindow(victim));
    EXPECT_EQ(GetActiveWindow(), 0);
    // Free again: a full turn of the handles comes back to it.
    bool seen = false;
    for (int i = 0; i < 65536 && !seen; ++i) {
        HWND h = CreateWindow("Chaos", "", WS_CHILD, 0, 0, 1, 1, keeper, 0, session->Instance(),
                              nullptr);
        seen = h == victim;
        DestroyWindow(h);
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(faults, 0) << firstFault;
}

} // namespace
