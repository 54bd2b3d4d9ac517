// Window timers. A timer never queues more than one WM_TIMER: the message is made when the
// queue is asked and the timer is due, and taking it moves the timer to its next expiry ahead
// of now, so a slow tick leaves no backlog.
#include "platform/kernel/faults.h"
#include "platform/user/user_state.h"

#include <algorithm>

namespace platform::user {

void KillTimersOf(HWND hwnd) {
    auto& t = S().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }),
            t.end());
}

// The soonest expiry among the timers a retrieval with this filter could take (by distance
// from now, so that the 32-bit clock may wrap). Timers it cannot take do not wake it.
bool NextTimerDue(HWND hwnd, UINT first, UINT last, uint32_t* due) {
    State& s = S();
    if (!(first == 0 && last == 0) && !(WM_TIMER >= first && WM_TIMER <= last))
        return false;
    uint32_t now = DisplayNow();
    bool found = false;
    uint32_t best = 0;
    for (const Timer& t : s.timers) {
        if (hwnd != 0 && t.hwnd != hwnd && !IsDescendant(hwnd, t.hwnd))
            continue;
        if (!found || (int32_t)(t.due - best) < 0)
            best = t.due;
        found = true;
    }
    if (found)
        *due = (int32_t)(best - now) < 0 ? now : best;
    return found;
}

} // namespace platform::user

using namespace platform;
using namespace platform::user;

// At most kMaxTimers timers run at once (the platform's own limit was lower); an elapse of 0
// counts as 1 ms.
UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    if (platform::ShouldFail("SetTimer"))
        return 0;
    State& s = S();
    if (hwnd != 0 && !Find(hwnd))
        return 0;
    uint32_t interval = std::max<uint32_t>(elapse, 1);
    uint32_t now = DisplayNow();
    if (hwnd != 0) {
        for (Timer& t : s.timers)
            if (t.hwnd == hwnd && t.id == id) {
                t.interval = interval;
                t.due = now + interval;
                t.proc = proc;
                return id ? id : 1;
            }
    } else {
        // A timer without a window gets an id of its own.
        UINT next = 1;
        while (std::any_of(s.timers.begin(), s.timers.end(),
                           [&](const Timer& t) { return t.hwnd == 0 && t.id == next; }))
            ++next;
        id = next;
    }
    if (s.timers.size() >= kMaxTimers)
        return 0;
    s.timers.push_back(Timer{hwnd, id, interval, now + interval, proc, ++s.timerOrder});
    return id ? id : 1;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT id) {
    auto& t = S().timers;
    auto it = std::find_if(t.begin(), t.end(),
                           [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end())
        return FALSE;
    t.erase(it);
    return TRUE;
}
