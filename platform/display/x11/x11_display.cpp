// The X connection's life: opening, error handlers, clock, pointer and grabs.
#include "platform/display/x11/x11_display.h"

#include "platform/display/x11/x11_display_impl.h"

#include <X11/XKBlib.h>
#include <X11/Xresource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/shm.h>

namespace platform {
namespace {

// Xlib's error handlers are the process's, not a connection's, as the OS's signal handlers
// are: they are installed with the first display that opens and given back with the last. Each
// display (there is one for each platform that shows on X) is found through the connection
// the error came on, where it left a pointer to itself (a context entry on the root window), so
// no display hears another one's errors and none is reached through a global.
int gOpenDisplays = 0;
XErrorHandler gPreviousErrorHandler = nullptr;
XIOErrorHandler gPreviousIOErrorHandler = nullptr;

XContext DisplayContext() {
    static const XContext context = XUniqueContext();
    return context;
}

X11Display* DisplayOf(::Display* dpy) {
    XPointer found = nullptr;
    if (XFindContext(dpy, DefaultRootWindow(dpy), DisplayContext(), &found) != 0)
        return nullptr; // another connection of the process (a test's)
    return reinterpret_cast<X11Display*>(found);
}

// Protocol errors (a window already gone, a grab the server refused) are not fatal for the
// program: the display records the last one and goes on instead of letting Xlib exit.
int OnXError(::Display* dpy, XErrorEvent* error) {
    if (X11Display* display = DisplayOf(dpy))
        display->NoteError(dpy, error->error_code);
    return 0;
}

// A lost connection: Xlib calls the IO error handler and then the per-display exit handler.
// Ours returns, which leaves the connection marked broken instead of exiting the process; the
// display then stops making X calls and asks the program to end.
int OnXIOError(::Display*) {
    return 0;
}
void OnXIOErrorExit(::Display*, void* self) {
    static_cast<X11Display*>(self)->ConnectionLost("the connection to the X server was lost");
}

} // namespace

bool ParseX11Present(const std::string& text, X11Present* present) {
    if (text == "changed" || text == "points")
        *present = X11Present::Points;
    else if (text == "whole")
        *present = X11Present::Whole;
    else
        return false;
    return true;
}

std::unique_ptr<Display> CreateX11Display(const char* displayName, std::string* error) {
    return CreateX11Display(displayName, X11Options{}, error);
}

std::unique_ptr<Display> CreateX11Display(const char* displayName, const X11Options& options,
                                          std::string* error) {
    ::Display* dpy = XOpenDisplay(displayName);
    if (!dpy) {
        if (error)
            *error = std::string("cannot open X display \"") + XDisplayName(displayName) + "\"";
        return nullptr;
    }
    auto display = std::make_unique<X11Display>(dpy, options);
    std::string reason;
    if (!display->Init(&reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return display;
}

unsigned long PixelFormat::ToPixel(uint32_t rgb) const {
    if (direct)
        return rgb & 0xFFFFFFu;
    auto channel = [](uint32_t value8, unsigned long mask) -> unsigned long {
        if (mask == 0)
            return 0;
        int shift = __builtin_ctzl(mask);
        unsigned long max = mask >> shift;
        return ((value8 * max + 127) / 255) << shift;
    };
    return channel((rgb >> 16) & 0xFF, redMask) | channel((rgb >> 8) & 0xFF, greenMask) |
           channel(rgb & 0xFF, blueMask);
}

uint32_t PixelFormat::FromPixel(unsigned long pixel) const {
    if (direct)
        return static_cast<uint32_t>(pixel) & 0xFFFFFFu;
    auto channel = [](unsigned long value, unsigned long mask) -> uint32_t {
        if (mask == 0)
            return 0;
        int shift = __builtin_ctzl(mask);
        unsigned long max = mask >> shift;
        return static_cast<uint32_t>((((value & mask) >> shift) * 255 + max / 2) / max);
    };
    return (channel(pixel, redMask) << 16) | (channel(pixel, greenMask) << 8) |
           channel(pixel, blueMask);
}

X11Display::X11Display(::Display* dpy, const X11Options& options) : dpy_(dpy), options_(options) {}

bool X11Display::Init(std::string* error) {
    if (!signals_.Ok()) {
        *error = "too many X11 displays are open in this process";
        return false;
    }
    XSaveContext(dpy_, DefaultRootWindow(dpy_), DisplayContext(), reinterpret_cast<XPointer>(this));
    if (gOpenDisplays++ == 0) {
        gPreviousErrorHandler = XSetErrorHandler(OnXError);
        gPreviousIOErrorHandler = XSetIOErrorHandler(OnXIOError);
    }
    XSetIOErrorExitHandler(dpy_, OnXIOErrorExit, this);

    name_ = DisplayString(dpy_);
    screen_ = DefaultScreen(dpy_);
    root_ = RootWindow(dpy_, screen_);
    width_ = DisplayWidth(dpy_, screen_);
    height_ = DisplayHeight(dpy_, screen_);
    depth_ = DefaultDepth(dpy_, screen_);
    visual_ = DefaultVisual(dpy_, screen_);
    if (!SetUpHost(error)) // hosted: the screen is the window, in its size and visual
        return false;
    zoom_ = hosted_ ? 1 : options_.scale > 0 ? options_.scale : ResolutionScale();
    // The mirror is the real screen (or window); the program's screen may have larger pixels.
    mirrorWidth_ = width_;
    mirrorHeight_ = height_;
    pixel_ = std::max(options_.pixelSize, 1);
    width_ = std::max(width_ / pixel_, 1);
    height_ = std::max(height_ / pixel_, 1);
    scale_.Set(width_, height_, width_ * pixel_, height_ * pixel_);
    if (visual_->c_class != TrueColor && visual_->c_class != DirectColor) {
        *error = "the X display has no true-colour visual";
        return false;
    }
    format_.redMask = visual_->red_mask;
    format_.greenMask = visual_->green_mask;
    format_.blueMask = visual_->blue_mask;

    gc_ = XCreateGC(dpy_, hosted_ ? host_ : root_, 0, nullptr);
    XSetGraphicsExposures(dpy_, gc_, False);

    // A 1x1 cursor whose mask shows nothing: the pointer is there but invisible.
    Pixmap blank = XCreatePixmap(dpy_, root_, 1, 1, 1);
    GC blankGc = XCreateGC(dpy_, blank, 0, nullptr);
    XSetForeground(dpy_, blankGc, 0);
    XFillRectangle(dpy_, blank, blankGc, 0, 0, 1, 1);
    XFreeGC(dpy_, blankGc);
    XColor black = {};
    invisibleCursor_ = XCreatePixmapCursor(dpy_, blank, blank, &black, &black, 0, 0);
    XFreePixmap(dpy_, blank);

    motifHints_ = XInternAtom(dpy_, "_MOTIF_WM_HINTS", False);
    if (!hosted_)
        WatchOtherClients();
    // Held keys repeat as presses only, as on the platform (no release between repeats).
    Bool supported = False;
    XkbSetDetectableAutoRepeat(dpy_, True, &supported);

    if (!CreateMirror(error))
        return false;
    XSync(dpy_, False);
    if (dead_) {
        *error = "the X connection was lost";
        return false;
    }
    return true;
}

int X11Display::ResolutionScale() const {
    // The resolution desktops are told to draw at, else the one the screen's size gives.
    double dpi = 0;
    if (const char* resources = XResourceManagerString(dpy_)) {
        XrmInitialize();
        if (XrmDatabase db = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value = {};
            if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                dpi = std::atof(value.addr);
            XrmDestroyDatabase(db);
        }
    }
    if (dpi <= 0 && DisplayWidthMM(dpy_, screen_) > 0)
        dpi = DisplayWidth(dpy_, screen_) * 25.4 / DisplayWidthMM(dpy_, screen_);
    // 96 dpi is the resolution Windows 3.1 draws for: 2 from 192 dpi, 3 from 288 dpi.
    // The screen's millimetres are whole ones: a little slack keeps 192 dpi from reading 191.
    const double slack = 1;
    return dpi + slack >= 192 ? std::min(static_cast<int>((dpi + slack) / 96), 8) : 1;
}

X11Display::~X11Display() {
    if (!dead_) {
        // Grab released and pointer shown before the windows go, whatever path ends the run.
        ReleaseGrab();
        for (auto& [id, w] : windows_) {
            if (!w.xid)
                continue; // hosted: a window of the program that had no X window
            XUndefineCursor(dpy_, w.xid);
            XDestroyWindow(dpy_, w.xid);
        }
        windows_.clear();
        if (desktop_)
            XFreePixmap(dpy_, desktop_);
        DestroyMirror();
        DestroySharedImage(&frame_, &frameShm_);
        // A window already destroyed only costs a recorded error here.
        if (ownHost_)
            XDestroyWindow(dpy_, host_);
        else if (hosted_)
            XSelectInput(dpy_, host_, NoEventMask);
        if (invisibleCursor_)
            XFreeCursor(dpy_, invisibleCursor_);
        if (gc_)
            XFreeGC(dpy_, gc_);
        XSync(dpy_, False);
    } else {
        // The server is gone: free the client's side only (the segments are detached from
        // nothing). XFreeGC writes into a buffer that is never sent.
        DestroyMirror();
        DestroySharedImage(&frame_, &frameShm_);
        if (gc_)
            XFreeGC(dpy_, gc_);
    }
    if (signals_.Ok())
        XDeleteContext(dpy_, DefaultRootWindow(dpy_), DisplayContext());
    XCloseDisplay(dpy_);
    if (signals_.Ok() && --gOpenDisplays == 0) {
        XSetErrorHandler(gPreviousErrorHandler);
        XSetIOErrorHandler(gPreviousIOErrorHandler);
    }
}

void X11Display::ConnectionLost(const std::string& why) {
    if (!dead_)
        Say("X display \"" + name_ + "\": " + why + "; the run ends");
    dead_ = true;
    keyboardGrabbed_ = pointerGrabbed_ = false;
}

void X11Display::Say(const std::string& line) const {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

uint32_t X11Display::Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void X11Display::GetPointer(int* x, int* y) {
    *x = 0;
    *y = 0;
    if (hosted_) {
        // No pointer input is reported hosted; the pointer rests where the program saw it.
        *x = width_ / 2;
        *y = height_ / 2;
        return;
    }
    if (dead_)
        return;
    Window rootReturn, child;
    int rootX = 0, rootY = 0, winX, winY;
    unsigned int mask;
    if (XQueryPointer(dpy_, root_, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask)) {
        *x = rootX / pixel_;
        *y = rootY / pixel_;
        // Over a magnified window, the spot of the program's screen that it shows there.
        for (const auto& [id, w] : windows_) {
            if (w.xid == child && w.shown && w.Magnified(pixel_))
                ToProgram(child, rootX - w.realX, rootY - w.realY, rootX, rootY, x, y);
        }
    }
}

void X11Display::WarpPointer(int x, int y) {
    if (dead_ || hosted_) // the pointer is the host's
        return;
    XWarpPointer(dpy_, None, root_, 0, 0, 0, 0, x * pixel_ + pixel_ / 2, y * pixel_ + pixel_ / 2);
    XFlush(dpy_);
}

void X11Display::SetPointerVisible(bool visible) {
    pointerHidden_ = !visible;
    if (dead_ || hosted_) // the pointer is the host's
        return;
    for (auto& [id, w] : windows_) {
        if (pointerHidden_)
            XDefineCursor(dpy_, w.xid, invisibleCursor_);
        else
            XUndefineCursor(dpy_, w.xid);
    }
    if (pointerGrabbed_) {
        XChangeActivePointerGrab(dpy_, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                 pointerHidden_ ? invisibleCursor_ : None, CurrentTime);
    }
    XFlush(dpy_);
}

bool X11Display::GrabInput(uint16_t id) {
    grabFor_ = id;
    UpdateGrab(); // missing grabs are tried again by the waits (RetryGrabWhenDue)
    return keyboardGrabbed_ && pointerGrabbed_;
}

} // namespace platform
