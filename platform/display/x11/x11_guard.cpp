// Keeping the program's override-redirect windows (the saver, its dialogs and menus) while the
// saver is up. Any X client may unmap, destroy, move, reparent or cover another client's window:
// the desktop would show, the grabs would end while this side still counts them as held, and
// input would go elsewhere. Each such loss is undone as soon as its event is read: the window is
// put back or made again above everything, the grabs are taken again (tried again every
// kGrabRetryMs while another client holds them) and one line on stderr says what happened. The
// program sees nothing of it: the same window, no message it would not have had anyway.
#include "platform/display/x11/x11_display_impl.h"

namespace platform {

void X11Display::WatchOtherClients() {
    // Every top-level window's map, unmap, destruction, move and restacking.
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
}

std::string X11Display::Named(const HostWindow& w) const {
    const HostWindowDesc& d = Desc(w);
    if (d.fullScreen)
        return "the full-screen window";
    return d.title.empty() ? "a window of the program" : "the window \"" + d.title + "\"";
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
    Window about = 0;
    switch (ev.type) {
    case UnmapNotify: about = ev.xunmap.window; break;
    case DestroyNotify: about = ev.xdestroywindow.window; break;
    case MapNotify: about = ev.xmap.window; break;
    case ConfigureNotify: about = ev.xconfigure.window; break;
    case CirculateNotify: about = ev.xcirculate.window; break;
    case ReparentNotify: about = ev.xreparent.window; break;
    case CreateNotify:
    case GravityNotify: return true;
    default: return false;
    }
    // Only while the saver's full screen is up: the program's other windows may come and go
    // as other clients (a window manager) please.
    if (!Keeping())
        return true;
    HostWindow* w = FindX(about);
    if (!w) {
        // Another client's window (or one the program has let go): it may now be above ours.
        if (ev.type != UnmapNotify && ev.type != DestroyNotify)
            UncoverWhenCovered();
        return true;
    }
    if (!Guarded(*w))
        return true;
    // The program's own windows leave windows_ before they are destroyed.
    if (ev.type == DestroyNotify)
        MakeAgain(*w);
    else if (ev.type != MapNotify)
        PutBack(*w);
    return true;
}

void X11Display::PutBack(HostWindow& w) {
    // The server says where the window is now: the event may be the program's own change,
    // read after the program changed it again.
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XWindowAttributes a;
    if (!XQueryTree(dpy_, w.xid, &rootReturn, &parent, &children, &count) ||
        !XGetWindowAttributes(dpy_, w.xid, &a)) {
        MakeAgain(w); // destroyed, its DestroyNotify not read yet
        return;
    }
    if (children)
        XFree(children);
    if (dead_)
        return;
    const bool away = parent != root_;
    const bool unmapped = w.shown && (away || a.map_state != IsViewable);
    const bool moved =
        a.x != w.realX || a.y != w.realY || a.width != w.realWidth || a.height != w.realHeight;
    if (away || unmapped || moved) {
        Say("another client " +
            std::string(away       ? "put"
                        : unmapped ? "unmapped"
                                   : "moved or resized") +
            " " + Named(w) + (away ? " into another window" : "") +
            "; shown again above everything");
        if (grabWindow_ == w.xid && unmapped)
            keyboardGrabbed_ = pointerGrabbed_ = false; // X let them go with the window
        if (away)
            XReparentWindow(dpy_, w.xid, root_, w.realX, w.realY);
        XMoveResizeWindow(dpy_, w.xid, w.realX, w.realY, static_cast<unsigned>(w.realWidth),
                          static_cast<unsigned>(w.realHeight));
        if (w.shown)
            XMapRaised(dpy_, w.xid);
    }
    UncoverWhenCovered();
    if (unmapped)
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
