// The active window and the keyboard focus.
//
// Activation follows the platform's order: the window losing it gets WM_NCACTIVATE(FALSE) and
// then WM_ACTIVATE(WA_INACTIVE); when the application itself loses it, every top-level window
// gets WM_ACTIVATEAPP(FALSE). The window gaining it gets WM_ACTIVATEAPP(TRUE) (when the
// application was inactive), WM_NCACTIVATE(TRUE) and WM_ACTIVATE; DefWindowProc then gives it
// the focus. A window that answers WM_NCACTIVATE(FALSE) with FALSE keeps the activation, unless
// it is going away (hidden or destroyed), when it cannot.
#include "platform/user/user_state.h"

#include <algorithm>

namespace platform::user {
namespace {

void SendActivateApp(BOOL active, HWND except) {
    for (const WindowRef& top : HoldAll(S().topLevels))
        if (Window* w = top.Get(); w && w->handle != except)
            SendMessage(w->handle, WM_ACTIVATEAPP, active, 0);
}

bool Activatable(const Window& w, HWND leaving) {
    return w.handle != leaving && w.parent == 0 && !w.destroying && (w.style & WS_VISIBLE) &&
           !(w.style & WS_DISABLED) && !IsDescendant(leaving, w.owner);
}

bool TakeRefusal() {
    bool refused = S().deactivationRefused;
    S().deactivationRefused = false;
    return refused;
}

// A deactivation was refused after the window had heard of it: its frame shows it active
// again (and the application's windows hear that it stays active). False: nothing changed.
bool KeepActivation(HWND window, bool appToo) {
    State& s = S();
    s.appActive = true;
    if (appToo)
        SendActivateApp(TRUE, 0);
    if (Find(window))
        SendMessage(window, WM_NCACTIVATE, TRUE, 0);
    return false;
}

} // namespace

void RefuseDeactivation() {
    S().deactivationRefused = true;
}

bool BlockedBySysModal(HWND hwnd) {
    State& s = S();
    if (!s.sysModal || !Find(s.sysModal))
        return false;
    HWND top = TopLevelOf(hwnd);
    for (Window* w = Find(top); w; w = Find(w->owner))
        if (w->handle == s.sysModal)
            return false;
    return true;
}

bool Activate(HWND hwnd, bool forced, int how) {
    State& s = S();
    HWND old = s.active;
    WindowRef gaining(hwnd), losing(old);
    if (hwnd != 0 && !gaining.Get())
        return false;
    if (!forced && hwnd != 0 && BlockedBySysModal(hwnd))
        return false;
    if (old == hwnd)
        return true;
    if (losing.Get()) {
        LRESULT keep = SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (!keep && !forced)
            return false;
        if (losing.Get()) {
            s.deactivationRefused = false;
            SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old)));
            if (TakeRefusal() && !forced && losing.Get())
                return KeepActivation(old, false);
        }
    }
    if (hwnd == 0) {
        // The application loses the activation to another one.
        if (s.appActive) {
            s.deactivationRefused = false;
            s.appActive = false;
            SendActivateApp(FALSE, 0);
            if (TakeRefusal() && !forced && losing.Get())
                return KeepActivation(old, true);
        }
        s.active = 0;
        if (old)
            s.lastActive = old;
        if (s.focus) {
            HWND f = s.focus;
            s.focus = 0;
            if (Find(f))
                SendMessage(f, WM_KILLFOCUS, 0, 0);
        }
        return true;
    }
    if (!gaining.Get()) {
        // The window losing the activation destroyed the one gaining it: none is active, and
        // the focus does not stay behind.
        s.active = 0;
        if (HWND f = s.focus) {
            s.focus = 0;
            SendMessage(f, WM_KILLFOCUS, 0, 0);
        }
        return false;
    }
    s.active = hwnd;
    s.lastActive = hwnd;
    ChangeGeometry(
        hwnd, [](Window& w, void*) { RaiseWindow(w); }, nullptr, false);
    if (s.display && s.hosts.Find(hwnd))
        s.display->ActivateHostWindow(hwnd);
    if (!s.appActive) {
        s.appActive = true;
        SendActivateApp(TRUE, 0);
    }
    if (gaining.Get())
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (gaining.Get() && s.active == hwnd)
        SendMessage(hwnd, WM_ACTIVATE, (WPARAM)how, MAKELPARAM(old, IsIconic(hwnd)));
    // The focus never stays in a window that is not the active one.
    if (s.focus && s.active == hwnd && TopLevelOf(s.focus) != hwnd) {
        HWND f = s.focus;
        s.focus = 0;
        if (Find(f))
            SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
    return true;
}

// The window `leaving` goes away: its owner, or else the topmost other window that can be,
// becomes active; when none is left the application gives the activation up.
void ActivateNext(HWND leaving) {
    State& s = S();
    Window* w = Find(leaving);
    HWND next = 0;
    if (w && w->owner && Find(w->owner) && Activatable(*Find(w->owner), leaving))
        next = w->owner;
    if (!next)
        for (HWND h : s.topLevels)
            if (Window* c = Find(h); c && Activatable(*c, leaving)) {
                next = h;
                break;
            }
    Activate(next, true);
    if (s.active == leaving) // the next window refused nothing, but make sure
        s.active = 0;
}

void DropFocusFrom(HWND hwnd) {
    State& s = S();
    if (!s.focus || !IsDescendant(hwnd, s.focus))
        return;
    HWND f = s.focus;
    s.focus = 0;
    SendMessage(f, WM_KILLFOCUS, 0, 0);
}

} // namespace platform::user

using namespace platform;
using namespace platform::user;

HWND WINAPI SetFocus(HWND hwnd) {
    State& s = S();
    HWND previous = s.focus;
    if (hwnd == 0) {
        if (s.focus) {
            s.focus = 0;
            if (Find(previous))
                SendMessage(previous, WM_KILLFOCUS, 0, 0);
        }
        return previous;
    }
    WindowRef gaining(hwnd);
    Window* w = gaining.Get();
    if (!w || w->destroying)
        return 0;
    if (s.focus == hwnd)
        return previous;
    HWND top = TopLevelOf(hwnd);
    if (s.active != top || !s.appActive) {
        if (!Activate(top, false))
            return 0;
        if (!gaining.Get())
            return 0;
        if (s.focus == hwnd)
            return previous; // the activation gave it the focus already
    }
    HWND old = s.focus;
    WindowRef losing(old);
    s.focus = hwnd;
    if (losing.Get())
        SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    if (s.focus == hwnd && gaining.Get())
        SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return previous;
}

HWND WINAPI GetFocus(void) {
    return S().focus;
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
    State& s = S();
    HWND previous = s.active;
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    HWND top = TopLevelOf(hwnd);
    if (!Activate(top, false))
        return 0;
    return previous;
}

HWND WINAPI GetActiveWindow(void) {
    return S().active;
}

HWND WINAPI SetSysModalWindow(HWND hwnd) {
    State& s = S();
    HWND previous = Find(s.sysModal) ? s.sysModal : 0;
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w || w->parent)
        return previous;
    s.sysModal = hwnd;
    w->exStyle |= WS_EX_TOPMOST;
    // The host shows it above everything: its window is made anew as a system-modal one.
    DropHost(hwnd);
    ChangeGeometry(
        hwnd, [](Window& x, void*) { RaiseWindow(x); }, nullptr, false);
    if (!(w = self.Get()))
        return previous;
    SyncHost(*w);
    UpdateGrab(); // a grab for the window ended with its old host window
    Activate(hwnd, true);
    return previous;
}

HWND WINAPI GetSysModalWindow(void) {
    State& s = S();
    return Find(s.sysModal) ? s.sysModal : 0;
}

HWND WINAPI SetCapture(HWND hwnd) {
    State& s = S();
    HWND previous = s.capture;
    s.capture = Find(hwnd) ? hwnd : 0;
    return previous;
}

void WINAPI ReleaseCapture(void) {
    S().capture = 0;
}

HWND WINAPI GetCapture(void) {
    return S().capture;
}
