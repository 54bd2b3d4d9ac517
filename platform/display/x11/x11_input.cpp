// Input: X events and terminating signals become the display's InputEvents; waiting blocks in
// poll() on the X connection and the signal pipe.
#include "platform/display/x11/x11_display_impl.h"
#include "platform/display/x11/x11_keys.h"

#include <win16/user.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>

namespace platform {

uint32_t X11Display::EventTime(Time serverTime) {
    // The server stamps events with its own millisecond clock; shift it onto ours so that the
    // window system can compare press times (double clicks) with Now(). The shift is set by
    // the first event and corrected whenever an event would otherwise lie in the future.
    uint32_t now = Now();
    uint32_t t = static_cast<uint32_t>(serverTime);
    if (!haveTimeOffset_ || static_cast<int32_t>(t + timeOffset_ - now) > 0) {
        timeOffset_ = now - t;
        haveTimeOffset_ = true;
    }
    return t + timeOffset_;
}

void X11Display::ToProgram(Window xid, int x, int y, int rootX, int rootY, int* outX,
                           int* outY) const {
    // Rounded down also left of and above the window, where a drag can take the pointer.
    auto down = [](int v, int f) { return v >= 0 ? v / f : -((-v + f - 1) / f); };
    if (press_.held) {
        auto it = windows_.find(press_.id);
        if (it != windows_.end() && it->second.Magnified(pixel_) &&
            (Desc(it->second).x != press_.windowX || Desc(it->second).y != press_.windowY)) {
            *outX = press_.x + down(rootX - press_.rootX, pixel_);
            *outY = press_.y + down(rootY - press_.rootY, pixel_);
            return;
        }
    }
    for (const auto& [id, w] : windows_) {
        if (w.xid != xid || !w.Magnified(pixel_))
            continue;
        *outX = Desc(w).x + down(x, w.factor);
        *outY = Desc(w).y + down(y, w.factor);
        return;
    }
    *outX = rootX / pixel_;
    *outY = rootY / pixel_;
}

void X11Display::TranslateKey(XKeyEvent& key, bool press) {
    char bytes[8];
    KeySym typed = NoSymbol;
    int count = XLookupString(&key, bytes, sizeof bytes, &typed, nullptr);
    // The code names the key, not what it types with the current modifiers ("1" also with
    // Shift held), except on the keypad, where Num Lock decides between digits and movement.
    KeySym base = XLookupKeysym(&key, 0);
    uint16_t vk = 0;
    if (typed >= XK_KP_Space && typed <= XK_KP_9)
        vk = KeysymToVirtualKey(typed);
    if (vk == 0)
        vk = KeysymToVirtualKey(base);
    if (vk == 0)
        vk = KeysymToVirtualKey(typed);

    InputEvent event;
    event.kind = press ? InputKind::KeyDown : InputKind::KeyUp;
    event.vk = vk;
    event.ch = press ? TypedCharacter(bytes, count) : 0;
    event.alt = (key.state & Mod1Mask) != 0 || (press && vk == VK_MENU);
    event.shift = (key.state & ShiftMask) != 0;
    event.control = (key.state & ControlMask) != 0;
    ToProgram(key.window, key.x, key.y, key.x_root, key.y_root, &event.x, &event.y);
    event.time = EventTime(key.time);
    Push(event);
}

void X11Display::CheckActivation() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &focus, &revert);
    if (dead_)
        return;
    bool ours = FindX(focus) != nullptr;
    if (!hadFocus_ || ours == active_)
        return;
    active_ = ours;
    InputEvent event;
    event.kind = ours ? InputKind::Activated : InputKind::Deactivated;
    event.time = Now();
    GetPointer(&event.x, &event.y);
    Push(event);
}

void X11Display::Translate(XEvent& ev) {
    if (hosted_) {
        TranslateHostEvent(ev); // the host owns input: only the window's own events matter
        return;
    }
    if (KeepWindows(ev))
        return;
    switch (ev.type) {
    case KeyPress:
    case KeyRelease: TranslateKey(ev.xkey, ev.type == KeyPress); return;
    case ButtonPress:
    case ButtonRelease: {
        // Buttons 4 and up are wheels and extra buttons, which the platform does not know.
        if (ev.xbutton.button < 1 || ev.xbutton.button > 3)
            return;
        InputEvent event;
        event.kind = ev.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp;
        event.button = static_cast<int>(ev.xbutton.button);
        ToProgram(ev.xbutton.window, ev.xbutton.x, ev.xbutton.y, ev.xbutton.x_root,
                  ev.xbutton.y_root, &event.x, &event.y);
        event.alt = (ev.xbutton.state & Mod1Mask) != 0;
        event.shift = (ev.xbutton.state & ShiftMask) != 0;
        event.control = (ev.xbutton.state & ControlMask) != 0;
        event.time = EventTime(ev.xbutton.time);
        Push(event);
        if (ev.type == ButtonRelease) {
            press_.held = false;
        } else if (!press_.held) {
            if (HostWindow* w = FindX(ev.xbutton.window)) {
                press_ = {true,    w->id,   ev.xbutton.x_root, ev.xbutton.y_root,
                          event.x, event.y, Desc(*w).x,        Desc(*w).y};
            }
        }
        return;
    }
    case MotionNotify: {
        // Only the latest of a run of motions matters, as with the platform's coalesced
        // WM_MOUSEMOVE.
        if (XEventsQueued(dpy_, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(dpy_, &next);
            if (next.type == MotionNotify)
                return;
        }
        InputEvent event;
        event.kind = InputKind::MouseMove;
        ToProgram(ev.xmotion.window, ev.xmotion.x, ev.xmotion.y, ev.xmotion.x_root,
                  ev.xmotion.y_root, &event.x, &event.y);
        event.time = EventTime(ev.xmotion.time);
        Push(event);
        return;
    }
    case Expose:
        if (HostWindow* w = FindX(ev.xexpose.window); w && w->shown) {
            if (w->Magnified(pixel_)) {
                if (lastScreen_.pixels) {
                    auto up = [](int v, int f) { return (v + f - 1) / f; };
                    const int f = w->factor;
                    const HostWindowDesc& d = Desc(*w);
                    SendMagnified(*w, lastScreen_,
                                  {d.x + ev.xexpose.x / f, d.y + ev.xexpose.y / f,
                                   d.x + up(ev.xexpose.x + ev.xexpose.width, f),
                                   d.y + up(ev.xexpose.y + ev.xexpose.height, f)});
                }
            } else {
                Repaint(TargetOf(*w), ev.xexpose.x, ev.xexpose.y, ev.xexpose.width,
                        ev.xexpose.height);
            }
        }
        return;
    case FocusIn:
    case FocusOut:
        // Grabs move the focus only in name; pointer and inferior details are not transfers
        // of the keyboard between clients.
        if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab)
            return;
        if (ev.xfocus.detail == NotifyPointer || ev.xfocus.detail == NotifyInferior)
            return;
        // Events are read late; by now the focus may have moved on, so the event says that
        // the program had it, and the server says where it is now.
        if (ev.type == FocusIn && FindX(ev.xfocus.window))
            hadFocus_ = true;
        CheckActivation();
        return;
    case MappingNotify: XRefreshKeyboardMapping(&ev.xmapping); return;
    default: return;
    }
}

void X11Display::ReadEvents() {
    while (!dead_ && XPending(dpy_) > 0) {
        XEvent ev;
        XNextEvent(dpy_, &ev);
        if (!dead_)
            Translate(ev);
    }
}

bool X11Display::Pop(InputEvent* event) {
    if (queue_.empty())
        return false;
    *event = queue_.front();
    queue_.pop_front();
    return true;
}

bool X11Display::PollInput(InputEvent* event) {
    RetryGrabWhenDue();
    if (signals_.Drain()) {
        InputEvent terminate;
        terminate.kind = InputKind::Terminate;
        terminate.time = Now();
        Push(terminate);
    }
    ReadEvents();
    if (dead_ && !deadReported_) {
        deadReported_ = true;
        InputEvent terminate;
        terminate.kind = InputKind::Terminate;
        terminate.time = Now();
        Push(terminate);
    }
    return Pop(event);
}

bool X11Display::WaitForInput(Deadline deadline, InputEvent* event) {
    for (;;) {
        if (PollInput(event))
            return true;
        if (dead_) {
            // Without a connection there is nothing left to wait for: every wait ends the
            // program again rather than hang it.
            event->kind = InputKind::Terminate;
            event->time = Now();
            return true;
        }
        int timeout = -1;
        if (deadline.IsSet()) {
            int32_t left = static_cast<int32_t>(deadline.At() - Now());
            if (left <= 0)
                return false;
            timeout = left;
        }
        if (GrabMissing()) {
            // Wake up for the next try of the grab; PollInput makes it.
            int32_t untilTry = static_cast<int32_t>(nextGrabTry_ - Now());
            int retry = untilTry > 0 ? untilTry : 0;
            timeout = timeout < 0 ? retry : std::min(timeout, retry);
        }
        XFlush(dpy_);
        // Flushing may have read events into Xlib's queue; poll() would not see those.
        if (dead_ || XEventsQueued(dpy_, QueuedAlready) > 0)
            continue;
        pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {signals_.Fd(), POLLIN, 0}};
        int ready = poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR)
            ConnectionLost(std::string("waiting for its events failed: ") + std::strerror(errno));
        if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) &&
            !(fds[0].revents & POLLIN)) {
            ConnectionLost("the connection to the X server was lost");
        }
    }
}

} // namespace platform
