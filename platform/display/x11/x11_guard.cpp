// Keeping the program's override-redirect windows (the saver, its dialogs and menus). Any X
// client may unmap, destroy or cover another client's window: the desktop would show, the
// grabs would end while this side still counts them as held, and input would go elsewhere.
// Each such loss is undone as soon as its event is read: the window is mapped or made again
// above everything, the grabs are taken again (tried again every kGrabRetryMs while another
// client holds them) and one line on stderr says what happened. The program sees nothing of
// it: the same window, no message it would not have had anyway.
#include "platform/display/x11/x11_display_impl.h"

namespace platform {

void X11Display::WatchOtherClients() {
    // Every top-level window's map, unmap, destruction and restacking.
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
}

std::string X11Display::Named(const HostWindow& w) const {
    const std::string& title = Desc(w).title;
    return title.empty() ? "a window of the program" : "the window \"" + title + "\"";
}

bool X11Display::Keeping() const {
    if (hosted_)
        return false;
    for (const auto& [id, w] : windows_) {
        if (w.shown && w.overrideRedirect && Desc(w).fullScreen)
            return true;
    }
    return false;
}

bool X11Display::KeepWindows(const XEvent& ev) {
    switch (ev.type) {
    case UnmapNotify:
    case DestroyNotify:
    case MapNotify:
    case ConfigureNotify:
    case CirculateNotify:
    case CreateNotify:
    case ReparentNotify:
    case GravityNotify: break;
    default: return false;
    }
    // Only while the saver's full screen is up: other windows of the program may come and go
    // as other clients (a window manager) please.
    if (!Keeping())
        return true;
    HostWindow* w = nullptr;
    switch (ev.type) {
    case UnmapNotify:
        // The program's own unmaps clear `shown` first; the server is asked whether the window
        // is still unmapped, as the program may have shown it again since.
        w = FindX(ev.xunmap.window);
        if (ev.xunmap.event == root_ && w && Guarded(*w) && w->shown)
            ShowAgain(*w, "unmapped");
        return true;
    case DestroyNotify:
        // The program's own windows leave windows_ before they are destroyed.
        w = FindX(ev.xdestroywindow.window);
        if (ev.xdestroywindow.event == root_ && w && Guarded(*w))
            MakeAgain(*w);
        return true;
    case MapNotify:
        if (ev.xmap.event == root_ && !FindX(ev.xmap.window))
            UncoverWhenCovered();
        return true;
    case ConfigureNotify:
        if (ev.xconfigure.event == root_ && !FindX(ev.xconfigure.window))
            UncoverWhenCovered();
        return true;
    case CirculateNotify:
        if (ev.xcirculate.event == root_ && !FindX(ev.xcirculate.window))
            UncoverWhenCovered();
        return true;
    default: return true;
    }
}

void X11Display::ShowAgain(HostWindow& w, const char* what) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy_, w.xid, &a)) {
        MakeAgain(w); // destroyed too, and its DestroyNotify not read yet
        return;
    }
    if (dead_ || a.map_state == IsViewable)
        return;
    Say("another client " + std::string(what) + " " + Named(w) + "; shown again above everything");
    if (grabWindow_ == w.xid)
        keyboardGrabbed_ = pointerGrabbed_ = false; // X let them go with the window
    XMapRaised(dpy_, w.xid);
    UncoverWhenCovered();
    RefocusWhenLost();
    UpdateGrab();
    XFlush(dpy_);
}

void X11Display::MakeAgain(HostWindow& w) {
    Say("another client destroyed " + Named(w) + "; made again above everything");
    const Window old = w.xid;
    MakeXWindow(w);
    for (auto& [id, other] : windows_) {
        if (Desc(other).owner == w.id)
            XSetTransientForHint(dpy_, other.xid, w.xid);
    }
    if (grabWindow_ == old)
        keyboardGrabbed_ = pointerGrabbed_ = false; // gone with the window
    if (w.shown) {
        XMapRaised(dpy_, w.xid);
        UncoverWhenCovered();
        RefocusWhenLost();
    }
    UpdateGrab();
    XFlush(dpy_);
}

void X11Display::UncoverWhenCovered() {
    Window rootReturn = 0, parent = 0, *stack = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy_, root_, &rootReturn, &parent, &stack, &count))
        return;
    // Bottom to top: is a viewable window of another client above the lowest shown one kept?
    const HostWindow* covered = nullptr;
    bool coveredByOther = false;
    for (unsigned i = 0; i < count && !coveredByOther; ++i) {
        const HostWindow* w = FindX(stack[i]);
        if (w) {
            if (!covered && w->shown && Guarded(*w))
                covered = w;
            continue;
        }
        XWindowAttributes a;
        coveredByOther = covered && XGetWindowAttributes(dpy_, stack[i], &a) &&
                         a.map_state == IsViewable && a.c_class == InputOutput;
    }
    if (coveredByOther) {
        Say("another client covered " + Named(*covered) + "; raised again above everything");
        RaiseGuarded(stack, count);
    }
    if (stack)
        XFree(stack);
}

void X11Display::RefocusWhenLost() {
    // A focused window that is unmapped or destroyed drops the focus to the root: on the
    // topmost kept window again.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &focus, &revert);
    if (FindX(focus))
        return;
    Window rootReturn = 0, parent = 0, *stack = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy_, root_, &rootReturn, &parent, &stack, &count))
        return;
    const HostWindow* top = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        const HostWindow* w = FindX(stack[i]);
        if (w && w->shown && Guarded(*w))
            top = w;
    }
    if (top)
        XSetInputFocus(dpy_, top->xid, RevertToPointerRoot, CurrentTime);
    if (stack)
        XFree(stack);
}

void X11Display::RaiseGuarded(const Window* stack, unsigned count) {
    // In their own order, bottom first, so that each ends above the ones before it.
    for (unsigned i = 0; i < count; ++i) {
        const HostWindow* w = FindX(stack[i]);
        if (w && w->shown && Guarded(*w))
            XRaiseWindow(dpy_, w->xid);
    }
    KeepSystemModalOnTop();
}

} // namespace platform
