// Input from the display: raw events wait in the task's input queue and become messages when
// they are retrieved, so that their target (the focus, the window under the pointer, the
// capture) is the one of that moment, as on the platform.
#include "platform/user/input.h"
#include "platform/kernel/tick.h"
#include "platform/user/user_state.h"

#include <win16/modules.h>

#include <cstdlib>

namespace platform::user {
namespace {

constexpr uint32_t kDoubleClickTime = 500;

bool IsMouse(InputKind k) {
    return k == InputKind::MouseMove || k == InputKind::ButtonDown || k == InputKind::ButtonUp;
}

bool IsKey(InputKind k) {
    return k == InputKind::KeyDown || k == InputKind::KeyUp;
}

UINT ButtonMessage(int button, bool down, bool dbl) {
    UINT base = button == 3 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    if (dbl)
        return base + 2;
    return down ? base : base + 1;
}

uint16_t ButtonFlag(int button) {
    return button == 3 ? MK_RBUTTON : button == 2 ? MK_MBUTTON : MK_LBUTTON;
}

int HitTest(HWND hwnd, int x, int y) {
    return (int)(int16_t)SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y));
}

// Scan codes of the PC keyboard for the common keys; the rest get 0.
BYTE ScanCode(uint16_t vk) {
    static const char row1[] = "QWERTYUIOP", row2[] = "ASDFGHJKL", row3[] = "ZXCVBNM";
    if (vk >= 'A' && vk <= 'Z') {
        for (int i = 0; row1[i]; ++i)
            if (row1[i] == vk)
                return (BYTE)(0x10 + i);
        for (int i = 0; row2[i]; ++i)
            if (row2[i] == vk)
                return (BYTE)(0x1E + i);
        for (int i = 0; row3[i]; ++i)
            if (row3[i] == vk)
                return (BYTE)(0x2C + i);
    }
    if (vk >= '1' && vk <= '9')
        return (BYTE)(0x02 + (vk - '1'));
    if (vk >= VK_F1 && vk <= VK_F10)
        return (BYTE)(0x3B + (vk - VK_F1));
    switch (vk) {
    case '0': return 0x0B;
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_F11: return 0x57;
    case VK_F12: return 0x58;
    default: return 0;
    }
}

} // namespace

uint32_t DisplayNow() {
    State& s = S();
    return s.display ? s.display->Now() : GetTickCount();
}

// Mouse movements that follow one another in the queue are merged into the last one.
void QueueInput(const InputEvent& event) {
    State& s = S();
    if (event.kind == InputKind::MouseMove && !s.input.empty() &&
        s.input.back().kind == InputKind::MouseMove)
        s.input.back() = event;
    else
        s.input.push_back(event);
    if (IsMouse(event.kind)) {
        s.cursorX = event.x;
        s.cursorY = event.y;
    }
}

// Takes what the display has. While the program works the clock stands still on the headless
// display, so one look per clock value is enough; `force` (a retrieval) looks anyway. Looks that
// leave the queue as it is come by the thousand a tick, and reading the clock cost more than the
// rest of such a look: only every kLooksPerClockRead-th reads it, and the first after a
// retrieval or a wait always does. Where the clock moves only in waits (headless) the display is
// asked exactly as often as if every look read it; elsewhere a look sees input at most 15 looks
// late.
void PumpDisplay(bool force) {
    constexpr unsigned kLooksPerClockRead = 16;
    State& s = S();
    if (!s.display)
        return;
    if (force) {
        s.looksWithoutClock = 0;
    } else if (s.looksWithoutClock != 0) {
        --s.looksWithoutClock;
        return;
    } else {
        s.looksWithoutClock = kLooksPerClockRead - 1;
    }
    uint32_t now = s.display->Now();
    if (!force && s.pumped && now == s.lastPump)
        return;
    s.pumped = true;
    s.lastPump = now;
    InputEvent e;
    while (s.display->PollInput(&e)) {
        QueueInput(e);
        if (e.kind == InputKind::Terminate)
            break;
    }
}

void ClockMayHaveMoved() {
    S().looksWithoutClock = 0;
}

bool IsSystemEvent(const InputEvent& e) {
    return e.kind == InputKind::Deactivated || e.kind == InputKind::Activated ||
           e.kind == InputKind::Terminate || e.kind == InputKind::HotKey;
}

// The platform's own keys: Ctrl+Esc (the task list) and Alt+Tab (the task switch) go to the
// active window as system commands instead of as keys. True when the key was one of them.
bool SystemShortcut(const MSG& m) {
    State& s = S();
    if (!s.active || !Find(s.active))
        return false;
    bool alt = (m.lParam & (1L << 29)) != 0;
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE && !alt && (s.keys[VK_CONTROL] & 0x80)) {
        SendMessage(s.active, WM_SYSCOMMAND, SC_TASKLIST, 0);
        return true;
    }
    if (m.message == WM_SYSKEYDOWN && m.wParam == VK_TAB && alt) {
        SendMessage(s.active, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
        return true;
    }
    return false;
}

// The message a raw event stands for, without changing any state. False when it goes to no
// window of the program (keys while nothing is active, the pointer over the desktop, a
// disabled window).
bool ClassifyInput(const InputEvent& e, MSG* msg) {
    State& s = S();
    *msg = MSG{};
    if (IsKey(e.kind)) {
        HWND target = s.focus ? s.focus : s.active;
        if (!target || !Find(target) || !s.appActive || BlockedBySysModal(target))
            return false;
        bool sys = e.alt || e.vk == VK_MENU || e.vk == VK_F10 || s.focus == 0;
        bool down = e.kind == InputKind::KeyDown;
        DWORD l = 1u | ((DWORD)ScanCode(e.vk) << 16);
        if (e.alt)
            l |= 1u << 29;
        if (!down || (s.keys[e.vk & 0xFF] & 0x80))
            l |= 1u << 30; // the key was down before
        if (!down)
            l |= 1u << 31;
        msg->hwnd = target;
        msg->message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        msg->wParam = e.vk;
        msg->lParam = (LPARAM)l;
        return true;
    }
    if (IsMouse(e.kind)) {
        HWND target = s.capture ? s.capture : WindowAt(e.x, e.y, false);
        Window* w = Find(target);
        if (!w || (!s.capture && !EnabledChain(*w)) || BlockedBySysModal(target))
            return false;
        uint16_t keys = s.buttons;
        if (e.kind == InputKind::ButtonDown)
            keys |= ButtonFlag(e.button);
        if (e.kind == InputKind::ButtonUp)
            keys &= (uint16_t)~ButtonFlag(e.button);
        if (e.shift)
            keys |= MK_SHIFT;
        if (e.control)
            keys |= MK_CONTROL;
        DamageRect client = ClientScreenRect(*w);
        bool inClient = s.capture || (e.x >= client.left && e.x < client.right &&
                                      e.y >= client.top && e.y < client.bottom);
        bool dbl = false;
        if (e.kind == InputKind::ButtonDown && (w->cls->wc.style & CS_DBLCLKS)) {
            const ClickMemory& c = s.lastClick;
            dbl = c.valid && c.hwnd == target && c.button == e.button &&
                  e.time - c.time <= kDoubleClickTime && std::abs(e.x - c.x) <= 2 &&
                  std::abs(e.y - c.y) <= 2;
        }
        UINT message = e.kind == InputKind::MouseMove
                           ? WM_MOUSEMOVE
                           : ButtonMessage(e.button, e.kind == InputKind::ButtonDown, dbl);
        msg->hwnd = target;
        if (inClient) {
            msg->message = message;
            msg->wParam = keys;
            msg->lParam = MAKELPARAM(e.x - client.left, e.y - client.top);
        } else {
            // The non-client messages follow the client ones at a fixed distance.
            msg->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
            msg->wParam = (WPARAM)HitTestAt(*w, e.x, e.y);
            msg->lParam = MAKELPARAM(e.x, e.y);
        }
        return true;
    }
    return false;
}

// What taking the message changes: key and button state, the click memory, the cursor shape
// (WM_SETCURSOR) and, for a press on an inactive window, the activation.
bool CommitInput(const InputEvent& e, MSG* msg) {
    State& s = S();
    s.keys[VK_SHIFT] = e.shift ? (BYTE)(s.keys[VK_SHIFT] | 0x80) : (BYTE)(s.keys[VK_SHIFT] & 0x7F);
    s.keys[VK_CONTROL] =
        e.control ? (BYTE)(s.keys[VK_CONTROL] | 0x80) : (BYTE)(s.keys[VK_CONTROL] & 0x7F);
    s.keys[VK_MENU] = e.alt ? (BYTE)(s.keys[VK_MENU] | 0x80) : (BYTE)(s.keys[VK_MENU] & 0x7F);
    if (IsKey(e.kind)) {
        BYTE& k = s.keys[e.vk & 0xFF];
        if (e.kind == InputKind::KeyDown) {
            if (!(k & 0x80))
                k ^= 0x01; // toggled with each press
            k |= 0x80;
            s.keyChars[e.vk & 0xFF] = e.ch;
        } else {
            k &= 0x7F;
        }
        return true;
    }
    if (e.kind == InputKind::ButtonDown) {
        s.buttons |= ButtonFlag(e.button);
        s.keys[e.button == 3 ? VK_RBUTTON : e.button == 2 ? VK_MBUTTON : VK_LBUTTON] |= 0x80;
        bool dbl = msg->message == WM_LBUTTONDBLCLK || msg->message == WM_RBUTTONDBLCLK ||
                   msg->message == WM_MBUTTONDBLCLK || msg->message == WM_NCLBUTTONDBLCLK ||
                   msg->message == WM_NCRBUTTONDBLCLK || msg->message == WM_NCMBUTTONDBLCLK;
        // A double click uses the click up; a third press starts afresh.
        s.lastClick =
            dbl ? ClickMemory{} : ClickMemory{msg->hwnd, e.button, e.time, e.x, e.y, true};
    } else if (e.kind == InputKind::ButtonUp) {
        s.buttons &= (uint16_t)~ButtonFlag(e.button);
        s.keys[e.button == 3 ? VK_RBUTTON : e.button == 2 ? VK_MBUTTON : VK_LBUTTON] &= 0x7F;
    }
    HWND target = msg->hwnd;
    WindowRef targetRef(target);
    if (!targetRef.Get())
        return false;
    int hit = s.capture ? HTCLIENT : HitTest(target, e.x, e.y);
    if (!targetRef.Get())
        return false;
    if (e.kind == InputKind::ButtonDown) {
        HWND top = TopLevelOf(target);
        if (top && (top != s.active || !s.appActive)) {
            LRESULT how = SendMessage(target, WM_MOUSEACTIVATE, top, MAKELPARAM(hit, msg->message));
            if (how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT || how == 0)
                Activate(top, false, WA_CLICKACTIVE);
            if (how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT)
                return false;
        }
    }
    if (!s.capture && targetRef.Get())
        SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(hit, msg->message));
    return targetRef.Get() != nullptr;
}

void HandleSystemEvent(const InputEvent& e) {
    State& s = S();
    switch (e.kind) {
    case InputKind::Deactivated: Activate(0, false); break;
    case InputKind::Activated:
        if (!s.active) {
            HWND next = 0;
            if (Window* w = Find(s.lastActive); w && (w->style & WS_VISIBLE))
                next = s.lastActive;
            for (size_t i = 0; !next && i < s.topLevels.size(); ++i)
                if (Window* w = Find(s.topLevels[i]);
                    w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
                    next = w->handle;
            if (next)
                Activate(next, false);
        }
        break;
    case InputKind::Terminate: HandleTerminate(); break;
    case InputKind::HotKey:
        if (s.active && Find(s.active))
            SendMessage(s.active, WM_SYSCOMMAND, SC_HOTKEY, 0);
        break;
    default: break;
    }
}

// The host asks the program to end: its top-level windows are destroyed (so that their
// WM_DESTROY runs and the program cleans up), WM_QUIT is posted, input is let go.
void HandleTerminate() {
    State& s = S();
    s.terminateRequested = true;
    if (!s.terminating) {
        s.terminating = true;
        for (const WindowRef& top : HoldAll(s.topLevels))
            if (Window* w = top.Get(); w && !w->destroying)
                DestroyWindow(w->handle);
        s.terminating = false;
    }
    if (!s.quit) {
        s.quit = true;
        s.quitCode = 0;
    }
    if (s.display) {
        if (s.grabWindow) {
            s.display->GrabInput(0);
            s.grabWindow = 0;
        }
        s.display->SetPointerVisible(true);
        s.pointerShown = true;
    }
}

char CharOfKey(uint16_t vk) {
    return S().keyChars[vk & 0xFF];
}

} // namespace platform::user
