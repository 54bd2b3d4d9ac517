// The message-filter hook chain that modal loops run with CallMsgFilter.
//
// DefHookProc hands a message to the hook after the one that is running, so the chain stays
// whole even when a hook in the middle is removed while others keep the address they were
// given.
#include "platform/user/user_state.h"

#include <algorithm>

using namespace platform;
using namespace platform::user;

namespace {

LRESULT CallHookAt(int index, int16_t code, WPARAM wParam, LPARAM lParam) {
    State& s = S();
    if (index < 0 || index >= (int)s.msgFilterHooks.size())
        return 0;
    s.runningHooks.push_back(index);
    LRESULT r = s.msgFilterHooks[(size_t)index](code, wParam, lParam);
    s.runningHooks.pop_back();
    return r;
}

} // namespace

HOOKPROC WINAPI SetWindowsHook(int16_t id, HOOKPROC proc) {
    if (id != WH_MSGFILTER || !proc)
        return nullptr;
    State& s = S();
    HOOKPROC next = s.msgFilterHooks.empty() ? nullptr : s.msgFilterHooks.front();
    s.msgFilterHooks.insert(s.msgFilterHooks.begin(), proc);
    for (int& running : s.runningHooks)
        ++running;
    return next;
}

BOOL WINAPI UnhookWindowsHook(int16_t id, HOOKPROC proc) {
    if (id != WH_MSGFILTER)
        return FALSE;
    State& s = S();
    auto it = std::find(s.msgFilterHooks.begin(), s.msgFilterHooks.end(), proc);
    if (it == s.msgFilterHooks.end())
        return FALSE;
    int removed = (int)(it - s.msgFilterHooks.begin());
    s.msgFilterHooks.erase(it);
    for (int& running : s.runningHooks)
        if (running >= removed)
            --running; // a removed running hook hands on to the one that followed it
    return TRUE;
}

LRESULT WINAPI DefHookProc(int16_t code, WPARAM wParam, LPARAM lParam, HOOKPROC FAR* next) {
    State& s = S();
    if (!s.runningHooks.empty())
        return CallHookAt(s.runningHooks.back() + 1, code, wParam, lParam);
    // Called outside the chain: the hook the caller names, if it is still installed.
    if (!next || !*next)
        return 0;
    auto it = std::find(s.msgFilterHooks.begin(), s.msgFilterHooks.end(), *next);
    if (it == s.msgFilterHooks.end())
        return 0;
    return CallHookAt((int)(it - s.msgFilterHooks.begin()), code, wParam, lParam);
}

BOOL WINAPI CallMsgFilter(MSG FAR* msg, int16_t code) {
    if (S().msgFilterHooks.empty())
        return FALSE;
    return CallHookAt(0, code, 0, (LPARAM)msg) != 0;
}
