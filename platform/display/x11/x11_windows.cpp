// Host windows: one X window per top-level window of the program, their stacking, the
// keyboard focus between them and the grab for the window the window system names.
#include "platform/display/x11/x11_display_impl.h"

#include <algorithm>

namespace platform {
namespace {

constexpr long kWindowEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                               PointerMotionMask | ExposureMask | FocusChangeMask;
constexpr unsigned kGrabPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

} // namespace

X11Display::HostWindow* X11Display::Find(uint16_t id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

X11Display::HostWindow* X11Display::FindX(Window xid) {
    for (auto& [id, w] : windows_) {
        if (w.xid == xid)
            return &w;
    }
    return nullptr;
}

X11Display::HostWindow* X11Display::GrabTarget() {
    if (hosted_)
        return nullptr; // the host owns input
    HostWindow* w = Find(grabFor_);
    return w && w->shown ? w : nullptr; // X lets a grab go when its window is unmapped
}

XRectangle X11Display::RealPlacement(int x, int y, int width, int height) const {
    int right = x + width >= width_ ? mirrorWidth_ : (x + width) * pixel_;
    int bottom = y + height >= height_ ? mirrorHeight_ : (y + height) * pixel_;
    return {static_cast<short>(x * pixel_), static_cast<short>(y * pixel_),
            static_cast<unsigned short>(std::max(right - x * pixel_, 1)),
            static_cast<unsigned short>(std::max(bottom - y * pixel_, 1))};
}

void X11Display::Place(HostWindow& w) {
    const HostWindowDesc& d = Desc(w);
    if (zoom_ <= 1 || d.fullScreen) {
        XRectangle real = RealPlacement(d.x, d.y, d.width, d.height);
        w.factor = pixel_;
        w.realX = real.x;
        w.realY = real.y;
        w.realWidth = real.width;
        w.realHeight = real.height;
        return;
    }
    // Magnified as far as it fits on the real screen: one that would not fit even at one
    // step less is shown smaller rather than cut off.
    const HostWindow* owner = Find(d.owner);
    int f = pixel_ * zoom_;
    while (f > pixel_ && (d.width * f > mirrorWidth_ || d.height * f > mirrorHeight_))
        f -= pixel_;
    // An untitled window (a pop-up list, a menu) is no larger than its owner's picture has it.
    if (d.title.empty() && owner && owner->factor < f)
        f = std::max(owner->factor, pixel_);
    w.factor = f;
    w.realWidth = std::max(d.width * f, 1);
    w.realHeight = std::max(d.height * f, 1);
    int x = 0, y = 0;
    if (d.title.empty() && owner && owner->factor == f) {
        // An untitled window of a magnified owner (a pop-up list, a menu) belongs to a spot of
        // the owner's picture; centred on its own it would come apart from it.
        x = owner->realX + (d.x - Desc(*owner).x) * f;
        y = owner->realY + (d.y - Desc(*owner).y) * f;
    } else {
        // Centred where the window itself is centred: the magnified picture covers the
        // unmagnified place, which the full-screen window below may show too.
        x = (2 * d.x + d.width) * pixel_ / 2 - w.realWidth / 2;
        y = (2 * d.y + d.height) * pixel_ / 2 - w.realHeight / 2;
    }
    // Moved just enough to be on the real screen.
    w.realX = std::max(std::min(x, mirrorWidth_ - w.realWidth), 0);
    w.realY = std::max(std::min(y, mirrorHeight_ - w.realHeight), 0);
}

void X11Display::SetManagedHints(const HostWindow& w) {
    // The platform draws frames and captions itself: ask the window manager for none of its
    // decorations (Motif hints: flags = decorations given, decorations = none).
    long hints[5] = {1L << 1, 0, 0, 0, 0};
    XChangeProperty(dpy_, w.xid, motifHints_, motifHints_, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    XSizeHints size = {};
    size.flags = USPosition | USSize | PPosition | PSize;
    size.x = w.realX;
    size.y = w.realY;
    size.width = w.realWidth;
    size.height = w.realHeight;
    XSetWMNormalHints(dpy_, w.xid, &size);
}

// A new X window for w, where its description places it, with its attributes and hints.
void X11Display::MakeXWindow(HostWindow& w) {
    const HostWindowDesc& desc = Desc(w);
    const HostWindow* owner = Find(desc.owner);
    XSetWindowAttributes attributes = {};
    // Exposures are repainted from the mirror; with larger pixels a strip at the right and
    // bottom edges may be left that no pixel of the program covers, which stays black.
    attributes.background_pixmap = None;
    attributes.background_pixel = BlackPixel(dpy_, screen_);
    attributes.border_pixel = 0;
    attributes.override_redirect = w.overrideRedirect ? True : False;
    attributes.event_mask = kWindowEvents;
    attributes.cursor = pointerHidden_ ? invisibleCursor_ : None;
    unsigned long mask = (w.factor > 1 ? CWBackPixel : CWBackPixmap) | CWBorderPixel |
                         CWOverrideRedirect | CWEventMask;
    if (pointerHidden_)
        mask |= CWCursor;
    w.xid = XCreateWindow(dpy_, root_, w.realX, w.realY, static_cast<unsigned>(w.realWidth),
                          static_cast<unsigned>(w.realHeight), 0, depth_, InputOutput, visual_,
                          mask, &attributes);
    if (!w.overrideRedirect)
        SetManagedHints(w);
    if (owner)
        XSetTransientForHint(dpy_, w.xid, owner->xid);
    XStoreName(dpy_, w.xid, desc.title.c_str());
}

bool X11Display::CreateHostWindow(uint16_t id) {
    if (dead_)
        return false;
    if (Find(id))
        DestroyHostWindow(id);
    if (ShouldFail("CreateHostWindow"))
        return false;
    if (hosted_) {
        TrackHostWindow(id);
        return true;
    }
    const HostWindowDesc& desc = Entry(id);
    HostWindow w;
    w.id = id;
    Place(w);
    // The saver covers everything and must not be moved, framed or stacked by a window
    // manager; a system-modal window has to stay above it, so it is kept out of the window
    // manager's hands too, and so are topmost windows (the system menu's popup) and the
    // windows owned by any of these (a dialog or message box of the saver), which a window
    // manager would stack beneath them. Other windows are managed, undecorated.
    const HostWindow* owner = Find(desc.owner);
    w.overrideRedirect = desc.topmost || desc.systemModal || (owner && owner->overrideRedirect);

    MakeXWindow(w);
    windows_[id] = w;
    XFlush(dpy_);
    return true;
}

void X11Display::MoveHostWindow(uint16_t id, const DamageRect& /*was*/) {
    HostWindow* w = Find(id);
    if (!w || dead_ || hosted_)
        return;
    Place(*w);
    XMoveResizeWindow(dpy_, w->xid, w->realX, w->realY, static_cast<unsigned>(w->realWidth),
                      static_cast<unsigned>(w->realHeight));
    XFlush(dpy_);
}

void X11Display::KeepSystemModalOnTop() {
    for (auto& [id, w] : windows_) {
        if (w.shown && Desc(w).systemModal)
            XRaiseWindow(dpy_, w.xid);
    }
}

void X11Display::ShowHostWindow(uint16_t id) {
    HostWindow* w = Find(id);
    const bool visible = Entry(id).visible;
    if (!w || dead_ || w->shown == visible)
        return;
    if (hosted_) {
        w->shown = visible;
        return;
    }
    if (visible) {
        XMapRaised(dpy_, w->xid);
        w->shown = true;
        if (!Desc(*w).systemModal)
            KeepSystemModalOnTop();
        // Without a window manager in charge nobody else gives these windows the keyboard;
        // nor the active window, on a server without one.
        if (w->overrideRedirect || id == activeHost_)
            XSetInputFocus(dpy_, w->xid, RevertToPointerRoot, CurrentTime);
    } else {
        HandFocusOn(*w);
        XUnmapWindow(dpy_, w->xid);
        w->shown = false;
    }
    UpdateGrab();
    XFlush(dpy_);
}

void X11Display::RaiseHostWindow(uint16_t id) {
    HostWindow* w = Find(id);
    if (!w || dead_ || hosted_)
        return;
    XRaiseWindow(dpy_, w->xid);
    if (!Desc(*w).systemModal)
        KeepSystemModalOnTop();
    XFlush(dpy_);
}

void X11Display::ActivateHostWindow(uint16_t id) {
    // A window manager would give the keyboard to the window clicked or shown; on a bare
    // server the focus stays wherever it was (or follows the pointer), so the program hands
    // it over itself. The grabs, if any, are kept: they report to whichever window of ours
    // has the focus.
    activeHost_ = id;
    HostWindow* w = Find(id);
    if (!w || dead_ || hosted_ || !w->shown)
        return; // an unmapped window cannot take it yet: ShowHostWindow gives it then
    XSetInputFocus(dpy_, w->xid, RevertToPointerRoot, CurrentTime);
    XFlush(dpy_);
}

void X11Display::DestroyHostWindow(uint16_t id) {
    HostWindow* w = Find(id);
    if (!w)
        return;
    if (id == grabFor_)
        grabFor_ = 0; // a grab ends with its window
    if (id == activeHost_)
        activeHost_ = 0;
    if (hosted_) {
        windows_.erase(id);
    } else if (!dead_) {
        if (w->shown) {
            HandFocusOn(*w);
            w->shown = false;
        }
        Window xid = w->xid;
        windows_.erase(id);
        UpdateGrab();
        XDestroyWindow(dpy_, xid);
        XFlush(dpy_);
    } else {
        windows_.erase(id);
    }
    if (windows_.empty())
        lastScreen_ = FrameBuffer{};
}

void X11Display::HandFocusOn(const HostWindow& leaving) {
    // When a window that has the focus goes, X would drop the focus to the root, which looks
    // like another client taking the activation. Hand it to the owner, the saver or any other
    // shown window of ours first.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy_, &focus, &revert);
    if (focus != leaving.xid)
        return;
    HostWindow* next = Find(Desc(leaving).owner);
    if (!next || !next->shown) {
        next = nullptr;
        for (auto& [id, w] : windows_) {
            if (w.shown && w.xid != leaving.xid && (!next || Desc(w).fullScreen))
                next = &w;
        }
    }
    if (next && next->shown && next->xid != leaving.xid)
        XSetInputFocus(dpy_, next->xid, RevertToPointerRoot, CurrentTime);
}

void X11Display::UpdateGrab() {
    if (dead_)
        return;
    HostWindow* target = GrabTarget();
    if (!target) {
        ReleaseGrab();
        return;
    }
    if (grabWindow_ != target->xid)
        ReleaseGrab();
    grabWindow_ = target->xid;
    if (!keyboardGrabbed_) {
        keyboardGrabbed_ = XGrabKeyboard(dpy_, target->xid, True, GrabModeAsync, GrabModeAsync,
                                         CurrentTime) == GrabSuccess;
    }
    if (!pointerGrabbed_) {
        pointerGrabbed_ =
            XGrabPointer(dpy_, target->xid, True, kGrabPointerEvents, GrabModeAsync, GrabModeAsync,
                         None, pointerHidden_ ? invisibleCursor_ : None,
                         CurrentTime) == GrabSuccess;
    }
    // Another client (a menu, a screen locker) holds a grab: the waits try again until it lets
    // go, for as long as the saver is up (see WaitForInput).
    if (GrabMissing())
        nextGrabTry_ = Now() + kGrabRetryMs;
    SayGrabState();
}

bool X11Display::GrabMissing() const {
    return grabWindow_ != 0 && (!keyboardGrabbed_ || !pointerGrabbed_);
}

void X11Display::RetryGrabWhenDue() {
    if (!dead_ && GrabMissing() && static_cast<int32_t>(Now() - nextGrabTry_) >= 0)
        UpdateGrab();
}

void X11Display::SayGrabState() {
    // Once per change, not once per try: what is missing, and that all is taken again.
    const int missing =
        grabWindow_ == 0 ? 0 : (keyboardGrabbed_ ? 0 : 1) | (pointerGrabbed_ ? 0 : 2);
    if (missing == grabMissingSaid_)
        return;
    static const char* const kWhat[] = {"", "the keyboard", "the pointer",
                                        "the keyboard and the pointer"};
    if (missing != 0) {
        Say(std::string("cannot grab ") + kWhat[missing] +
            " (another client holds it); input may reach other windows; trying again every " +
            std::to_string(kGrabRetryMs) + " ms");
    } else {
        Say("keyboard and pointer grabbed");
    }
    grabMissingSaid_ = missing;
}

void X11Display::ReleaseGrab() {
    if (!dead_) {
        if (keyboardGrabbed_)
            XUngrabKeyboard(dpy_, CurrentTime);
        if (pointerGrabbed_)
            XUngrabPointer(dpy_, CurrentTime);
        if (keyboardGrabbed_ || pointerGrabbed_)
            XFlush(dpy_);
    }
    keyboardGrabbed_ = pointerGrabbed_ = false;
    grabWindow_ = 0;
    grabMissingSaid_ = 0; // nothing is wanted now, so nothing is missing
}

} // namespace platform
