// The task's one queue. Retrieval order: posted messages, WM_QUIT once they are gone, input,
// WM_PAINT for windows with something to paint, then WM_TIMER for due timers.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/input.h"
#include "platform/user/user_state.h"
#include "platform/user/window_system.h"

#include <win16/modules.h>

#include <algorithm>

namespace platform::user {
namespace {

bool InRange(UINT message, UINT first, UINT last) {
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

// The window filter takes the window itself and its children.
bool ForWindow(HWND target, HWND filter) {
    return filter == 0 || target == filter || IsDescendant(filter, target);
}

bool TakePosted(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    auto& q = S().posted;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (InRange(it->message, first, last) && (hwnd == 0 || ForWindow(it->hwnd, hwnd))) {
            *msg = *it;
            if (remove)
                q.erase(it);
            return true;
        }
    }
    return false;
}

bool TakeInput(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool mayTerminate,
               bool* again) {
    State& s = S();
    for (size_t i = 0; i < s.input.size(); ++i) {
        InputEvent e = s.input[i];
        if (IsSystemEvent(e)) {
            if (!remove)
                continue;
            // Activation changes and the end of the run happen in their place in the input
            // stream; the end only where the program can take it (GetMessage).
            if (i != 0 || (e.kind == InputKind::Terminate && !mayTerminate))
                return false;
            s.input.pop_front();
            HandleSystemEvent(e);
            *again = true;
            return false;
        }
        MSG m;
        if (!ClassifyInput(e, &m)) {
            if (remove && i == 0) {
                s.input.pop_front(); // nobody's: dropped
                --i;
            }
            continue;
        }
        if (!InRange(m.message, first, last) || !ForWindow(m.hwnd, hwnd))
            continue;
        if (!remove) {
            *msg = m;
            return true;
        }
        s.input.erase(s.input.begin() + (long)i);
        if (CommitInput(e, &m)) {
            if (SystemShortcut(m)) {
                *again = true;
                return false;
            }
            *msg = m;
            return true;
        }
        *again = true; // eaten by the activation, or its window went away
        return false;
    }
    return false;
}

bool WantsPaint(const Window& w) {
    return VisibleChain(w) && (w.internalPaint || !RegionEmpty(w.update));
}

bool TakePaint(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!InRange(WM_PAINT, first, last))
        return false;
    // Parents paint before their children, the top window first.
    std::vector<Window*> order = PaintOrder();
    for (Window* w : order) {
        if (WantsPaint(*w) && ForWindow(w->handle, hwnd)) {
            *msg = MSG{};
            msg->hwnd = w->handle;
            msg->message = WM_PAINT;
            return true;
        }
    }
    return false;
}

bool TakeTimer(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    if (!InRange(WM_TIMER, first, last))
        return false;
    State& s = S();
    uint32_t now = DisplayNow();
    Timer* best = nullptr;
    for (Timer& t : s.timers) {
        if ((int32_t)(now - t.due) < 0)
            continue;
        if (hwnd != 0 && !ForWindow(t.hwnd, hwnd))
            continue;
        if (!best || (int32_t)(t.due - best->due) < 0 ||
            (t.due == best->due && t.order < best->order))
            best = &t;
    }
    if (!best)
        return false;
    *msg = MSG{};
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = (WPARAM)best->id;
    msg->lParam = (LPARAM)best->proc;
    if (remove) {
        // One message however late it is: the next expiry is the first one still ahead.
        uint32_t late = now - best->due;
        best->due += best->interval * (late / best->interval + 1);
    }
    return true;
}

// A wait ends at the next timer the filter lets through, or never.
platform::Deadline TimerDeadline(HWND hwnd, UINT first, UINT last) {
    uint32_t due;
    if (NextTimerDue(hwnd, first, last, &due))
        return due;
    return platform::Deadline::Never();
}

void Stamp(MSG* msg) {
    State& s = S();
    msg->time = GetTickCount();
    msg->pt.x = (int16_t)s.cursorX;
    msg->pt.y = (int16_t)s.cursorY;
    s.messageTime = msg->time;
    s.messagePos = (DWORD)MAKELONG(msg->pt.x, msg->pt.y);
}

} // namespace

bool TakeMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove, bool mayTerminate) {
    State& s = S();
    // Looks that leave the queue as it is (the sand's input test, thousands a tick) ask the
    // display at most once per clock value; retrievals always ask.
    PumpDisplay(remove);
    for (int round = 0; round < 1000; ++round) {
        if (TakePosted(msg, hwnd, first, last, remove))
            return true;
        if (s.quit && InRange(WM_QUIT, first, last)) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = (WPARAM)s.quitCode;
            if (remove)
                s.quit = false;
            return true;
        }
        bool again = false;
        if (TakeInput(msg, hwnd, first, last, remove, mayTerminate, &again))
            return true;
        if (again)
            continue;
        if (TakePaint(msg, hwnd, first, last))
            return true;
        return TakeTimer(msg, hwnd, first, last, remove);
    }
    return false;
}

void RemoveMessagesFor(HWND hwnd) {
    auto& q = S().posted;
    q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
            q.end());
}

} // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL WINAPI PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != 0 && !Find(hwnd))
        return FALSE;
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    S().posted.push_back(m);
    return TRUE;
}

LRESULT WINAPI SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int16_t exitCode) {
    State& s = S();
    s.quit = true;
    s.quitCode = exitCode;
}

BOOL WINAPI PeekMessage(MSG FAR* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    MSG m{};
    if (!TakeMessage(&m, hwnd, first, last, (flags & PM_REMOVE) != 0, false))
        return FALSE;
    Stamp(&m);
    if (msg)
        *msg = m;
    return TRUE;
}

// Waits when nothing is there: the screen is presented, and the display waits for input or
// the next timer. Without a display there is nothing to wait for, and the program is told to
// quit.
BOOL WINAPI GetMessage(MSG FAR* msg, HWND hwnd, UINT first, UINT last) {
    State& s = S();
    MSG m{};
    while (!TakeMessage(&m, hwnd, first, last, true, true)) {
        if (!s.display) {
            m = MSG{};
            m.message = WM_QUIT;
            break;
        }
        platform::PresentScreen();
        platform::InputEvent e;
        const bool arrived = s.display->WaitForInput(TimerDeadline(hwnd, first, last), &e);
        ClockMayHaveMoved();
        if (arrived) {
            QueueInput(e);
            PumpDisplay(true);
        }
    }
    Stamp(&m);
    if (msg)
        *msg = m;
    return m.message != WM_QUIT;
}

BOOL WINAPI WaitMessage(void) {
    State& s = S();
    MSG m;
    if (TakeMessage(&m, 0, 0, 0, false, false) || !s.display)
        return TRUE;
    platform::PresentScreen();
    platform::InputEvent e;
    const bool arrived = s.display->WaitForInput(TimerDeadline(0, 0, 0), &e);
    ClockMayHaveMoved();
    if (arrived)
        QueueInput(e);
    return TRUE;
}

LONG WINAPI DispatchMessage(const MSG FAR* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        TIMERPROC proc = (TIMERPROC)msg->lParam;
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// WM_CHAR (WM_SYSCHAR with Alt) for a key press that types a character; TRUE when one was
// posted.
BOOL WINAPI TranslateMessage(const MSG FAR* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    char c = CharOfKey(msg->wParam);
    if (c == 0)
        return FALSE;
    return PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                       (WPARAM)(BYTE)c, msg->lParam);
}

DWORD WINAPI GetMessagePos(void) {
    return S().messagePos;
}
LONG WINAPI GetMessageTime(void) {
    return (LONG)S().messageTime;
}
BOOL WINAPI InSendMessage(void) {
    return FALSE;
} // one task: never a send from another one
UINT WINAPI GetDoubleClickTime(void) {
    return 500;
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

int16_t WINAPI GetKeyState(int16_t vk) {
    BYTE k = S().keys[(BYTE)vk];
    return (int16_t)(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

int16_t WINAPI GetAsyncKeyState(int16_t vk) {
    return (int16_t)(GetKeyState(vk) & 0x8000);
}
