// Pictures: the mirror image of the screen on the server's side, the desktop capture, and
// Present, which sends what changed from the mirror to the host windows.
#include "platform/display/x11/x11_display_impl.h"
#include "platform/kernel/faults.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace platform {

namespace {

bool HostIsLittleEndian() {
    const uint16_t one = 1;
    uint8_t first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

} // namespace

bool X11Display::CreateMirror(std::string* error) {
    if (options_.useShm && XShmQueryExtension(dpy_)) {
        mirror_ = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                                  &shmInfo_, static_cast<unsigned>(width_),
                                  static_cast<unsigned>(height_));
        if (mirror_) {
            size_t bytes = static_cast<size_t>(mirror_->bytes_per_line) * height_;
            shmInfo_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            void* address = shmInfo_.shmid >= 0 ? shmat(shmInfo_.shmid, nullptr, 0) : nullptr;
            if (address && address != reinterpret_cast<void*>(-1)) {
                shmInfo_.shmaddr = mirror_->data = static_cast<char*>(address);
                shmInfo_.readOnly = False;
                // A fault here stands for a server that refuses the segment.
                if (!ShouldFail("XShmAttach")) {
                    ClearX11ErrorCode();
                    XShmAttach(dpy_, &shmInfo_);
                    XSync(dpy_, False);
                    shm_ = LastX11ErrorCode() == 0 && !dead_;
                }
            }
            // Marked for removal now: the segment goes when the last user detaches, even if
            // the process dies.
            if (shmInfo_.shmid >= 0)
                shmctl(shmInfo_.shmid, IPC_RMID, nullptr);
            if (!shm_) {
                // A server on another machine (or one refusing the segment): plain images.
                if (address && address != reinterpret_cast<void*>(-1))
                    shmdt(address);
                mirror_->data = nullptr;
                XDestroyImage(mirror_);
                mirror_ = nullptr;
                shmInfo_ = {};
            }
        }
    }
    if (!mirror_) {
        mirror_ = ShouldFail("XCreateImage")
                      ? nullptr
                      : XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                     nullptr, static_cast<unsigned>(width_),
                                     static_cast<unsigned>(height_), 32, 0);
        if (!mirror_) {
            *error = "cannot create an image of the X screen's format";
            return false;
        }
        mirror_->data = static_cast<char*>(
            std::calloc(static_cast<size_t>(mirror_->bytes_per_line) * height_, 1));
        if (!mirror_->data) {
            XDestroyImage(mirror_);
            mirror_ = nullptr;
            *error = "out of memory for the screen image";
            return false;
        }
    }
    format_.direct = mirror_->bits_per_pixel == 32 &&
                     mirror_->byte_order == (HostIsLittleEndian() ? LSBFirst : MSBFirst) &&
                     format_.redMask == 0xFF0000 && format_.greenMask == 0xFF00 &&
                     format_.blueMask == 0xFF;
    return true;
}

void X11Display::DestroyMirror() {
    if (!mirror_)
        return;
    if (shm_) {
        XShmDetach(dpy_, &shmInfo_);
        XSync(dpy_, False);
        shmdt(shmInfo_.shmaddr);
        mirror_->data = nullptr;
        shm_ = false;
    }
    XDestroyImage(mirror_);
    mirror_ = nullptr;
}

void X11Display::CaptureRoot() {
    desktopCaptured_ = true;
    desktop_.assign(static_cast<size_t>(width_) * height_, 0);
    XImage* image = nullptr;
    bool intoMirror = false;
    if (shm_ && XShmGetImage(dpy_, root_, mirror_, 0, 0, AllPlanes)) {
        image = mirror_;
        intoMirror = true;
    } else {
        image = XGetImage(dpy_, root_, 0, 0, static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    }
    if (!image)
        return; // the desktop stays black
    for (int y = 0; y < height_; ++y) {
        uint32_t* out = &desktop_[static_cast<size_t>(y) * width_];
        if (format_.direct && image->bits_per_pixel == 32) {
            const uint32_t* in =
                reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < width_; ++x)
                out[x] = in[x] & 0xFFFFFFu;
        } else {
            for (int x = 0; x < width_; ++x)
                out[x] = format_.FromPixel(XGetPixel(image, x, y));
        }
    }
    if (!intoMirror) {
        XDestroyImage(image);
        FrameBuffer desktop{width_, height_, width_, desktop_.data()};
        CopyToMirror(desktop, {0, 0, width_, height_});
    }
}

void X11Display::CaptureDesktop(FrameBuffer& into) {
    if (!desktopCaptured_ && !dead_)
        CaptureRoot();
    if (desktop_.empty())
        desktop_.assign(static_cast<size_t>(width_) * height_, 0);
    int w = std::min(into.width, width_), h = std::min(into.height, height_);
    for (int y = 0; y < into.height; ++y) {
        uint32_t* row = into.pixels + static_cast<size_t>(y) * into.stride;
        if (y < h) {
            std::memcpy(row, &desktop_[static_cast<size_t>(y) * width_], sizeof(uint32_t) * w);
            std::fill(row + w, row + into.width, 0u);
        } else {
            std::fill(row, row + into.width, 0u);
        }
    }
}

void X11Display::CopyToMirror(const FrameBuffer& screen, const DamageRect& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* in = screen.pixels + static_cast<size_t>(y) * screen.stride;
        if (format_.direct) {
            std::memcpy(mirror_->data + y * mirror_->bytes_per_line + r.left * 4, in + r.left,
                        sizeof(uint32_t) * (r.right - r.left));
        } else {
            for (int x = r.left; x < r.right; ++x)
                XPutPixel(mirror_, x, y, format_.ToPixel(in[x]));
        }
    }
}

void X11Display::SendArea(const HostWindow& w, const DamageRect& screenRect) {
    DamageRect r = screenRect;
    r.left = std::max(r.left, w.desc.x);
    r.top = std::max(r.top, w.desc.y);
    r.right = std::min(r.right, w.desc.x + w.desc.width);
    r.bottom = std::min(r.bottom, w.desc.y + w.desc.height);
    if (!ClipRect(&r, width_, height_))
        return;
    unsigned width = static_cast<unsigned>(r.right - r.left);
    unsigned height = static_cast<unsigned>(r.bottom - r.top);
    if (shm_) {
        XShmPutImage(dpy_, w.xid, gc_, mirror_, r.left, r.top, r.left - w.desc.x, r.top - w.desc.y,
                     width, height, False);
        shmPending_ = true;
    } else {
        XPutImage(dpy_, w.xid, gc_, mirror_, r.left, r.top, r.left - w.desc.x, r.top - w.desc.y,
                  width, height);
    }
}

void X11Display::SendPoints(const HostWindow& w, const FrameBuffer& view) {
    static_assert(sizeof(Point16) == sizeof(XPoint) &&
                  offsetof(Point16, x) == offsetof(XPoint, x) &&
                  offsetof(Point16, y) == offsetof(XPoint, y));
    // A window at the origin that covers the screen (the saver's) takes the planned points as
    // they are: Xlib only copies them into its buffer.
    const bool asPlanned = w.desc.x == 0 && w.desc.y == 0 && w.desc.width >= view.width &&
                           w.desc.height >= view.height;
    for (size_t g = 0; g < plan_.groupCount; ++g) {
        const ColourGroup& group = plan_.groups[g];
        const XPoint* points = reinterpret_cast<const XPoint*>(group.points.data());
        size_t count = group.points.size();
        if (!asPlanned) {
            xpoints_.clear();
            for (const Point16& p : group.points) {
                int x = p.x - w.desc.x, y = p.y - w.desc.y;
                if (x >= 0 && y >= 0 && x < w.desc.width && y < w.desc.height)
                    xpoints_.push_back({static_cast<short>(x), static_cast<short>(y)});
            }
            points = xpoints_.data();
            count = xpoints_.size();
        }
        if (count == 0)
            continue;
        XSetForeground(dpy_, gc_, format_.ToPixel(group.colour));
        // Xlib splits long point lists into requests of the server's maximum size.
        XDrawPoints(dpy_, w.xid, gc_, const_cast<XPoint*>(points), static_cast<int>(count),
                    CoordModeOrigin);
    }
}

void X11Display::WaitForShm() {
    // The mirror is about to change: the server must have finished reading the images of the
    // last Present from the shared segment.
    if (shmPending_) {
        XSync(dpy_, False);
        shmPending_ = false;
    }
}

void X11Display::Repaint(const HostWindow& w, int x, int y, int width, int height) {
    WaitForShm();
    DamageRect r{w.desc.x + x, w.desc.y + y, w.desc.x + x + width, w.desc.y + y + height};
    // Points are drawn straight from the plan, so the mirror is brought up to date here, from
    // the screen of the last Present.
    DamageRect fresh = r;
    if (lastScreen_.pixels && ClipRect(&fresh, lastScreen_.width, lastScreen_.height))
        CopyToMirror(lastScreen_, fresh);
    SendArea(w, r);
}

void X11Display::Present(const FrameBuffer& screen, const Damage& damage) {
    if (dead_ || !mirror_ || !screen.pixels)
        return;
    PresentMethod method = PresentMethod::Points;
    switch (options_.present) {
    case X11Present::Tiles: method = PresentMethod::Tiles; break;
    case X11Present::Points: method = PresentMethod::Points; break;
    case X11Present::Whole: method = PresentMethod::Whole; break;
    }
    // The part of the program's screen that the X screen can show.
    FrameBuffer view = screen;
    view.width = std::min(screen.width, width_);
    view.height = std::min(screen.height, height_);
    lastScreen_ = view;
    if (method != PresentMethod::Whole && damage.Empty())
        return;

    WaitForShm();
    planner_.Plan(view, damage, method, &plan_);
    // The mirror is only brought up to date where images are sent; points go as points, and
    // exposures take their pixels from lastScreen_.
    for (const DamageRect& r : plan_.rects)
        CopyToMirror(view, r);
    for (auto& [id, w] : windows_) {
        if (!w.shown)
            continue;
        for (const DamageRect& r : plan_.rects)
            SendArea(w, r);
        SendPoints(w, view);
    }
    XFlush(dpy_);
}

} // namespace platform
