// Hosted mode: the program's screen shown in one X window, the host's (a screen-saver
// daemon's window, the root window) or a preview window of the display's own, whose size,
// resizes and end the display follows.
#include "platform/display/x11/x11_display_impl.h"

#include <X11/Xatom.h>

#include <cstdio>

namespace platform {
namespace {

constexpr long kHostEvents = ExposureMask | StructureNotifyMask;

// The window that a screen-saver daemon (or a virtual desktop) has made its clients' root: a
// child of the root whose __SWM_VROOT property names it. The root itself when none has.
Window VirtualRoot(::Display* dpy, Window root) {
    Atom vroot = XInternAtom(dpy, "__SWM_VROOT", True);
    Window found = root, rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (vroot == None || !XQueryTree(dpy, root, &rootReturn, &parent, &children, &count))
        return root;
    for (unsigned k = 0; k < count && found == root; ++k) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, children[k], vroot, 0, 1, False, XA_WINDOW, &type, &format,
                               &items, &after, &data) == Success &&
            type == XA_WINDOW && format == 32 && items == 1 && data)
            found = *reinterpret_cast<Window*>(data);
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

std::string X11Display::HostName() const {
    if (options_.host == X11Host::Root && host_ == root_)
        return "the root window";
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(host_));
    return std::string(options_.host == X11Host::Preview ? "the preview window "
                       : options_.host == X11Host::Root  ? "the virtual root window "
                                                         : "window ") +
           id;
}

bool X11Display::SetUpHost(std::string* error) {
    hosted_ = options_.host != X11Host::Desktop;
    if (!hosted_)
        return true;
    switch (options_.host) {
    case X11Host::Root: host_ = VirtualRoot(dpy_, root_); break;
    case X11Host::Window: host_ = options_.window; break;
    case X11Host::Preview:
        if (!CreatePreviewWindow(error))
            return false;
        break;
    case X11Host::Desktop: break;
    }
    XWindowAttributes a = {};
    if (host_ == 0 || !XGetWindowAttributes(dpy_, host_, &a)) {
        *error = "there is no " + HostName() + " on X display \"" + name_ + "\"";
        return false;
    }
    if (a.c_class == InputOnly) {
        *error = HostName() + " is input-only: nothing can be drawn in it";
        return false;
    }
    // The screen is the window as it is now, in its own visual.
    width_ = a.width;
    height_ = a.height;
    depth_ = a.depth;
    visual_ = a.visual;
    XSelectInput(dpy_, host_, kHostEvents);
    return true;
}

bool X11Display::CreatePreviewWindow(std::string* error) {
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = BlackPixel(dpy_, screen_);
    attributes.event_mask = kHostEvents;
    host_ = XCreateWindow(dpy_, root_, 0, 0, static_cast<unsigned>(options_.previewWidth),
                          static_cast<unsigned>(options_.previewHeight), 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    if (!host_) {
        *error = "cannot create the preview window";
        return false;
    }
    ownHost_ = true;
    // An ordinary window: the window manager frames and places it; closing it is the user's
    // way to end the run.
    XStoreName(dpy_, host_, options_.previewTitle.c_str());
    XClassHint classHint = {const_cast<char*>("orvfal"), const_cast<char*>("Orvfal")};
    XSetClassHint(dpy_, host_, &classHint);
    XSizeHints size = {};
    size.flags = PSize;
    size.width = options_.previewWidth;
    size.height = options_.previewHeight;
    XSetWMNormalHints(dpy_, host_, &size);
    wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    wmDeleteWindow_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy_, host_, &wmDeleteWindow_, 1);
    XMapWindow(dpy_, host_);
    return true;
}

void X11Display::TrackHostWindow(uint16_t id) {
    // Hosted, the program's windows get no X window: all of them are drawn in the host window,
    // at their places on the screen.
    HostWindow w;
    w.id = id;
    windows_[id] = w;
}

void X11Display::EndHosting(const std::string& why) {
    if (hostGone_)
        return;
    hostGone_ = true;
    Say("X display \"" + name_ + "\": " + why + "; the run ends");
    InputEvent terminate;
    terminate.kind = InputKind::Terminate;
    terminate.time = Now();
    Push(terminate);
}

void X11Display::TranslateHostEvent(XEvent& ev) {
    switch (ev.type) {
    case ConfigureNotify:
        if (ev.xconfigure.window == host_)
            FollowResize(ev.xconfigure.width, ev.xconfigure.height);
        return;
    case DestroyNotify:
        if (ev.xdestroywindow.window == host_)
            EndHosting(HostName() + ", which showed the screen, was destroyed");
        return;
    case ClientMessage:
        if (ownHost_ && ev.xclient.window == host_ && ev.xclient.message_type == wmProtocols_ &&
            static_cast<Atom>(ev.xclient.data.l[0]) == wmDeleteWindow_ && !hostGone_) {
            // Not a forced end: the user closed the preview, which ends it like input ends a
            // saver.
            closedByUser_ = true;
            hostGone_ = true;
            InputEvent terminate;
            terminate.kind = InputKind::Terminate;
            terminate.time = Now();
            Push(terminate);
        }
        return;
    case Expose:
        if (ev.xexpose.window == host_ && !hostGone_)
            Repaint(HostTarget(), ev.xexpose.x, ev.xexpose.y, ev.xexpose.width, ev.xexpose.height);
        return;
    default: return;
    }
}

void X11Display::FollowResize(int width, int height) {
    if (hostGone_ || (width == mirrorWidth_ && height == mirrorHeight_))
        return;
    WaitForShm();
    DestroyMirror();
    mirrorWidth_ = width;
    mirrorHeight_ = height;
    scale_.Set(width_, height_, width, height);
    std::string error;
    if (!CreateMirror(&error)) {
        EndHosting("cannot follow the new size of " + HostName() + ": " + error);
        return;
    }
    RepaintAll();
}

} // namespace platform
