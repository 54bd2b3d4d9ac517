// Pictures: the desktop capture, and Present, which sends what changed to the host windows:
// points as points, areas as images straight from the frame the display lent, or else through
// a strip of a few rows (the mirror).
#include "platform/display/x11/x11_display_impl.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/ipc.h>
#include <sys/mman.h>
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

XImage* X11Display::CreateSharedImage(int width, int height, XShmSegmentInfo* info) {
    XImage* image =
        XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, info,
                        static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image)
        return nullptr;
    void* const none = reinterpret_cast<void*>(-1);
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
    info->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = info->shmid >= 0 ? shmat(info->shmid, nullptr, 0) : none;
    bool attached = false;
    if (address != none) {
        info->shmaddr = image->data = static_cast<char*>(address);
        info->readOnly = False;
        // A fault here stands for a server that refuses the segment.
        if (!ShouldFail("XShmAttach")) {
            lastErrorCode_ = 0;
            XShmAttach(dpy_, info);
            XSync(dpy_, False);
            attached = lastErrorCode_ == 0 && !dead_;
        }
    }
    // Marked for removal now: the segment goes when the last user detaches, even if the
    // process dies.
    if (info->shmid >= 0)
        shmctl(info->shmid, IPC_RMID, nullptr);
    if (!attached) {
        // A server on another machine (or one refusing the segment).
        if (address != none)
            shmdt(address);
        image->data = nullptr;
        XDestroyImage(image);
        *info = {};
        return nullptr;
    }
    return image;
}

void X11Display::DestroySharedImage(XImage** image, XShmSegmentInfo* info) {
    if (!*image)
        return;
    if (!dead_) {
        XShmDetach(dpy_, info);
        XSync(dpy_, False); // the server has let go of it before it goes
    }
    shmdt(info->shmaddr);
    (*image)->data = nullptr;
    XFree(*image);
    *image = nullptr;
    *info = {};
}

bool X11Display::CreateMirror(std::string* error) {
    // About a megabyte: areas of the screen's own frame go straight from it when the display
    // lent it (LendFrame); the strip stages the rest (a scaled view, a frame of the program's
    // own memory) and desktop captures.
    stripRows_ = std::clamp(options_.stripBytes / (4 * std::max(mirrorWidth_, 1)), 1,
                            std::max(mirrorHeight_, 1));
    if (options_.useShm && XShmQueryExtension(dpy_)) {
        mirror_ = CreateSharedImage(mirrorWidth_, stripRows_, &shmInfo_);
        shm_ = mirror_ != nullptr;
    }
    if (!mirror_) {
        mirror_ = ShouldFail("XCreateImage")
                      ? nullptr
                      : XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                     nullptr, static_cast<unsigned>(mirrorWidth_),
                                     static_cast<unsigned>(stripRows_), 32, 0);
        if (!mirror_) {
            *error = "cannot create an image of the X screen's format";
            return false;
        }
        mirror_->data = static_cast<char*>(
            std::calloc(static_cast<size_t>(mirror_->bytes_per_line) * stripRows_, 1));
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
        DestroySharedImage(&mirror_, &shmInfo_);
        shm_ = false;
        return;
    }
    std::free(mirror_->data);
    mirror_->data = nullptr;
    XFree(mirror_);
    mirror_ = nullptr;
}

bool X11Display::WantsFrameLent() {
    // A few in a row: the first erase or a reset of the field alone is not worth it.
    constexpr int kLargePresentsToLend = 3;
    return !frame_ && !dead_ && shm_ && format_.direct && scale_.Identity() &&
           largePresents_ >= kLargePresentsToLend;
}

uint32_t* X11Display::LendFrame(int width, int height) {
    DestroySharedImage(&frame_, &frameShm_); // a new screen replaces the old one's
    // Only where the server takes the program's pixels as they are, from a segment it shares.
    if (dead_ || !shm_ || !format_.direct || width <= 0 || height <= 0)
        return nullptr;
    frame_ = CreateSharedImage(width, height, &frameShm_);
    if (frame_ && frame_->bytes_per_line != width * 4)
        DestroySharedImage(&frame_, &frameShm_);
    if (!frame_)
        return nullptr;
    // Scattered pixels miss the TLB far less on large pages, where the host gives them for
    // shared memory (it may not).
    madvise(frame_->data, static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
            MADV_HUGEPAGE);
    return reinterpret_cast<uint32_t*>(frame_->data);
}

void X11Display::CaptureDesktop(FrameBuffer& into, const DamageRect& area) {
    DamageRect r = area;
    if (!ClipRect(&r, into.width, into.height))
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(into.pixels + static_cast<size_t>(y) * into.stride + r.left, r.right - r.left,
                    0u);
    // Hosted, the desktop is what the host window shows; a new preview window shows nothing.
    if (dead_ || options_.host == X11Host::Preview)
        return;
    // The first capture keeps the desktop on the server: later ones give the desktop, not the
    // program's own windows over it, and the program keeps no copy.
    if (!desktop_) {
        desktopWidth_ = mirrorWidth_;
        desktopHeight_ = mirrorHeight_;
        // A hosted view may be resized later: the kept picture stays in the view of now.
        desktopScale_ = scale_;
        desktop_ =
            XCreatePixmap(dpy_, root_, static_cast<unsigned>(desktopWidth_),
                          static_cast<unsigned>(desktopHeight_), static_cast<unsigned>(depth_));
        // Other clients' windows are part of the desktop.
        XGCValues values;
        values.subwindow_mode = IncludeInferiors;
        GC copy = XCreateGC(dpy_, desktop_, GCSubwindowMode, &values);
        XCopyArea(dpy_, hosted_ ? host_ : root_, desktop_, copy, 0, 0,
                  static_cast<unsigned>(desktopWidth_), static_cast<unsigned>(desktopHeight_), 0,
                  0);
        XFreeGC(dpy_, copy);
    }
    // Where the pixels of r are in the kept picture; a scaled view reads it whole.
    DamageRect from =
        desktopScale_.Identity() ? r : DamageRect{0, 0, desktopWidth_, desktopHeight_};
    if (!ClipRect(&from, desktopWidth_, desktopHeight_))
        return;
    auto convert = [&](XImage* image, int imageTop, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            uint32_t* out = into.pixels + static_cast<size_t>(y) * into.stride;
            if (!desktopScale_.Identity()) {
                // Larger pixels: each takes the colour of the real pixel at its top left.
                for (int x = r.left; x < r.right; ++x) {
                    const int vx = desktopScale_.ViewX(x), vy = desktopScale_.ViewY(y) - imageTop;
                    out[x] = vx < image->width && vy < image->height
                                 ? format_.FromPixel(XGetPixel(image, vx, vy))
                                 : 0;
                }
            } else if (format_.direct && image->bits_per_pixel == 32) {
                const uint32_t* in = reinterpret_cast<const uint32_t*>(
                    image->data + (y - imageTop) * image->bytes_per_line);
                for (int x = r.left; x < r.right; ++x)
                    out[x] = in[x - from.left] & 0xFFFFFFu;
            } else {
                for (int x = r.left; x < r.right; ++x)
                    out[x] = format_.FromPixel(XGetPixel(image, x - from.left, y - imageTop));
            }
        }
    };
    if (desktopScale_.Identity() && shm_ && from.left == 0 && from.right == mirrorWidth_ &&
        from.right - from.left == mirror_->width) {
        // Whole rows through the shared strip, a strip at a time.
        WaitForShm();
        for (int top = from.top; top < from.bottom; top += stripRows_) {
            const int bottom = std::min(top + stripRows_, from.bottom);
            if (bottom - top < stripRows_ ||
                !XShmGetImage(dpy_, desktop_, mirror_, 0, top, AllPlanes)) {
                XImage* part =
                    XGetImage(dpy_, desktop_, 0, top, static_cast<unsigned>(mirrorWidth_),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
                if (!part)
                    return;
                convert(part, top, top, bottom);
                XDestroyImage(part);
                continue;
            }
            convert(mirror_, top, top, bottom);
        }
        return;
    }
    XImage* image = XGetImage(dpy_, desktop_, from.left, from.top,
                              static_cast<unsigned>(from.right - from.left),
                              static_cast<unsigned>(from.bottom - from.top), AllPlanes, ZPixmap);
    if (!image)
        return; // the desktop stays black
    if (desktopScale_.Identity()) {
        r.right = std::min(r.right, r.left + image->width);
        r.bottom = std::min(r.bottom, r.top + image->height);
        convert(image, from.top, r.top, r.bottom);
    } else {
        convert(image, 0, r.top, r.bottom);
    }
    XDestroyImage(image);
}

void X11Display::StageRows(const FrameBuffer& from, const DamageRect& v, int top, int bottom) {
    // Rows [top, bottom) of the view rectangle v, from the program's screen, into the strip.
    for (int y = top; y < bottom; ++y) {
        char* row = mirror_->data + static_cast<size_t>(y - top) * mirror_->bytes_per_line;
        if (scale_.Identity()) {
            const uint32_t* in = from.pixels + static_cast<size_t>(y) * from.stride;
            if (format_.direct) {
                std::memcpy(row + v.left * 4, in + v.left, sizeof(uint32_t) * (v.right - v.left));
            } else {
                for (int x = v.left; x < v.right; ++x)
                    XPutPixel(mirror_, x, y - top, format_.ToPixel(in[x]));
            }
        } else {
            const uint32_t* in = from.pixels + static_cast<size_t>(scale_.ScreenY(y)) * from.stride;
            for (int x = v.left; x < v.right; ++x)
                XPutPixel(mirror_, x, y - top, format_.ToPixel(in[scale_.ScreenX(x)]));
        }
    }
}

void X11Display::SendArea(const Target& t, const DamageRect& screenRect, const FrameBuffer& from) {
    DamageRect r = screenRect;
    r.left = std::max(r.left, t.x);
    r.top = std::max(r.top, t.y);
    r.right = std::min(r.right, t.x + t.width);
    r.bottom = std::min(r.bottom, t.y + t.height);
    if (!ClipRect(&r, std::min(width_, from.width), std::min(height_, from.height)))
        return;
    // From here on in the view's pixels, which are the window's.
    int offsetX = t.x, offsetY = t.y;
    if (!scale_.Identity()) {
        r = scale_.ToView(r);
        offsetX = scale_.ViewX(t.x);
        offsetY = scale_.ViewY(t.y);
        if (r.left >= r.right || r.top >= r.bottom)
            return;
    }
    const unsigned width = static_cast<unsigned>(r.right - r.left);
    if (frame_ && scale_.Identity() && from.pixels == reinterpret_cast<uint32_t*>(frame_->data) &&
        from.stride == frame_->width) {
        // The lent frame itself: the server reads the area from it, with no staging and no
        // wait. What it reads may already hold pixels drawn after this Present; those are
        // named again by the next one, so the picture ends the same.
        XShmPutImage(dpy_, t.xid, gc_, frame_, r.left, r.top, r.left - offsetX, r.top - offsetY,
                     width, static_cast<unsigned>(r.bottom - r.top), False);
        return;
    }
    for (int top = r.top; top < r.bottom; top += stripRows_) {
        const int bottom = std::min(top + stripRows_, r.bottom);
        // The strip is about to change: the server must have read what was sent from it.
        WaitForShm();
        StageRows(from, r, top, bottom);
        const unsigned height = static_cast<unsigned>(bottom - top);
        if (shm_) {
            XShmPutImage(dpy_, t.xid, gc_, mirror_, r.left, 0, r.left - offsetX, top - offsetY,
                         width, height, False);
            shmPending_ = true;
        } else {
            XPutImage(dpy_, t.xid, gc_, mirror_, r.left, 0, r.left - offsetX, top - offsetY, width,
                      height);
        }
    }
}

void X11Display::SendMagnified(const HostWindow& w, const FrameBuffer& from, DamageRect r) {
    const HostWindowDesc& d = Desc(w);
    r.left = std::max(r.left, d.x);
    r.top = std::max(r.top, d.y);
    r.right = std::min(r.right, d.x + d.width);
    r.bottom = std::min(r.bottom, d.y + d.height);
    if (!ClipRect(&r, from.width, from.height))
        return;
    const int f = w.factor;
    const int width = (r.right - r.left) * f, height = (r.bottom - r.top) * f;
    XImage* image =
        XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image)
        return;
    magnified_.resize(static_cast<size_t>(image->bytes_per_line) * height);
    image->data = magnified_.data();
    for (int y = 0; y < height; ++y) {
        const uint32_t* in = from.pixels + static_cast<size_t>(r.top + y / f) * from.stride;
        for (int x = 0; x < width; ++x)
            XPutPixel(image, x, y, format_.ToPixel(in[r.left + x / f]));
    }
    XPutImage(dpy_, w.xid, gc_, image, 0, 0, (r.left - d.x) * f, (r.top - d.y) * f,
              static_cast<unsigned>(width), static_cast<unsigned>(height));
    image->data = nullptr; // the buffer is ours, kept for the next one
    XDestroyImage(image);
}

void X11Display::DrawPointList(const Target& t, const std::vector<Point16>& points) {
    static_assert(sizeof(Point16) == sizeof(XPoint) &&
                  offsetof(Point16, x) == offsetof(XPoint, x) &&
                  offsetof(Point16, y) == offsetof(XPoint, y));
    // A window at the origin that covers the screen (the saver's) takes the points as they
    // were recorded: Xlib only copies them into its buffer.
    const XPoint* list = reinterpret_cast<const XPoint*>(points.data());
    size_t count = points.size();
    if (t.x != 0 || t.y != 0 || t.width < width_ || t.height < height_) {
        xpoints_.clear();
        for (const Point16& p : points) {
            int x = p.x - t.x, y = p.y - t.y;
            if (x >= 0 && y >= 0 && x < t.width && y < t.height)
                xpoints_.push_back({static_cast<short>(x), static_cast<short>(y)});
        }
        list = xpoints_.data();
        count = xpoints_.size();
    }
    if (count == 0)
        return;
    // Xlib splits long point lists into requests of the server's maximum size.
    XDrawPoints(dpy_, t.xid, gc_, const_cast<XPoint*>(list), static_cast<int>(count),
                CoordModeOrigin);
}

bool X11Display::SortRewritten(const FrameBuffer& view, const Damage& damage) {
    rewritten_.clear();
    // So many (a picture restored pixel by pixel) that they hardly share colours.
    if (damage.rewritten.size() > kMaxRewrittenPoints)
        return false;
    for (const Point16& p : damage.rewritten)
        rewritten_.push_back({view.pixels[static_cast<size_t>(p.y) * view.stride + p.x], p});
    std::sort(rewritten_.begin(), rewritten_.end(),
              [](const ColouredPoint& a, const ColouredPoint& b) { return a.colour < b.colour; });
    size_t colours = 0;
    for (size_t i = 0; i < rewritten_.size(); ++i)
        colours += i == 0 || rewritten_[i].colour != rewritten_[i - 1].colour;
    if (colours <= kMaxRewrittenColours)
        return true;
    rewritten_.clear();
    return false;
}

void X11Display::SendRewritten(const Target& t) {
    for (size_t i = 0; i < rewritten_.size();) {
        size_t j = i;
        run_.clear();
        while (j < rewritten_.size() && rewritten_[j].colour == rewritten_[i].colour)
            run_.push_back(rewritten_[j++].point);
        XSetForeground(dpy_, gc_, format_.ToPixel(rewritten_[i].colour));
        DrawPointList(t, run_);
        i = j;
    }
}

void X11Display::SendChanges(const Target& t, const FrameBuffer& view, const Damage& damage,
                             const DamageRect& rewrittenBox) {
    struct Sender {
        X11Display& d;
        const Target& t;
        const FrameBuffer& view;
        const DamageRect& rewrittenBox;
        void Points(uint32_t colour, const std::vector<Point16>& points) {
            XSetForeground(d.dpy_, d.gc_, d.format_.ToPixel(colour));
            d.DrawPointList(t, points);
        }
        void Rewritten(const std::vector<Point16>&) {
            d.SendRewritten(t);
            if (!RectEmpty(rewrittenBox))
                d.SendArea(t, rewrittenBox, view);
        }
        void Area(const DamageRect& r) { d.SendArea(t, r, view); }
    };
    ForEachChange(damage, Sender{*this, t, view, rewrittenBox});
}

DamageRect X11Display::PointBounds(const Damage& damage, const DamageRect& within, bool groups) {
    DamageRect box{within.right, within.bottom, within.left, within.top};
    auto take = [&](int left, int top, int right, int bottom) {
        box.left = std::min(box.left, std::max(left, within.left));
        box.top = std::min(box.top, std::max(top, within.top));
        box.right = std::max(box.right, std::min(right, within.right));
        box.bottom = std::max(box.bottom, std::min(bottom, within.bottom));
    };
    auto takePoints = [&](const std::vector<Point16>& points) {
        for (const Point16& p : points)
            if (p.x >= within.left && p.y >= within.top && p.x < within.right &&
                p.y < within.bottom)
                take(p.x, p.y, p.x + 1, p.y + 1);
    };
    if (groups) {
        for (const DamageRect& r : damage.rects)
            if (r.left < within.right && r.right > within.left && r.top < within.bottom &&
                r.bottom > within.top)
                take(r.left, r.top, r.right, r.bottom);
        for (size_t g = 0; g < damage.groupCount; ++g)
            takePoints(damage.groups[g].points);
    }
    takePoints(damage.rewritten);
    return box;
}

void X11Display::WaitForShm() {
    // The mirror is about to change: the server must have finished reading the images of the
    // last Present from the shared segment.
    if (shmPending_) {
        XSync(dpy_, False);
        shmPending_ = false;
    }
}

void X11Display::Repaint(const Target& w, int x, int y, int width, int height) {
    // (x, y, width, height) are the window's pixels; r the screen's that they show.
    DamageRect r =
        scale_.Identity()
            ? DamageRect{w.x + x, w.y + y, w.x + x + width, w.y + y + height}
            : scale_.ToScreen({scale_.ViewX(w.x) + x, scale_.ViewY(w.y) + y,
                               scale_.ViewX(w.x) + x + width, scale_.ViewY(w.y) + y + height});
    if (lastScreen_.pixels)
        SendArea(w, r, lastScreen_);
    else
        ShowDesktop(w, r);
}

void X11Display::RepaintAll() {
    // The whole host window anew, from the last screen shown, or the desktop before that.
    const DamageRect all{0, 0, width_, height_};
    if (lastScreen_.pixels)
        SendArea(HostTarget(), all, lastScreen_);
    else
        ShowDesktop(HostTarget(), all);
    XFlush(dpy_);
}

void X11Display::ShowDesktop(const Target& t, const DamageRect& screenRect) {
    // Before the first Present a window shows the desktop it covers, from the kept picture.
    if (!desktop_ || !scale_.Identity())
        return;
    DamageRect r = screenRect;
    r.left = std::max(r.left, t.x);
    r.top = std::max(r.top, t.y);
    r.right = std::min(r.right, t.x + t.width);
    r.bottom = std::min(r.bottom, t.y + t.height);
    if (!ClipRect(&r, desktopWidth_, desktopHeight_))
        return;
    XCopyArea(dpy_, desktop_, t.xid, gc_, r.left, r.top, static_cast<unsigned>(r.right - r.left),
              static_cast<unsigned>(r.bottom - r.top), r.left - t.x, r.top - t.y);
}

void X11Display::Present(const FrameBuffer& screen, const Damage& damage) {
    if (dead_ || !mirror_ || !screen.pixels)
        return;
    // The part of the program's screen that the X screen can show.
    FrameBuffer view = screen;
    view.width = std::min(screen.width, width_);
    view.height = std::min(screen.height, height_);
    lastScreen_ = view;
    const bool whole = options_.present == X11Present::Whole;
    if (!whole && damage.Empty())
        return;

    const DamageRect all{0, 0, view.width, view.height};
    // Points go as points; areas as images from the screen; exposures take their pixels from
    // lastScreen_.
    DamageRect rewrittenBox{0, 0, 0, 0};
    // Rewritten points in too many colours (a picture restored pixel by pixel): one area.
    if (!whole && !SortRewritten(view, damage))
        rewrittenBox = PointBounds(damage, all, false);
    // How much goes as images (near enough: areas may overlap): from a lent frame they need
    // no staging.
    long long imaged = RectArea(whole ? all : rewrittenBox);
    if (!whole)
        for (const DamageRect& r : damage.rects)
            imaged += RectArea(r);
    largePresents_ = imaged * 8 >= RectArea(all) ? largePresents_ + 1 : 0;
    auto send = [&](const Target& t) {
        if (whole || !scale_.Identity()) {
            // The whole frame, or a view scaled to its host window: what changed, as one area.
            const DamageRect box = whole ? all : PointBounds(damage, all, true);
            if (box.left < box.right && box.top < box.bottom)
                SendArea(t, box, view);
            return;
        }
        SendChanges(t, view, damage, rewrittenBox);
    };
    if (hosted_) {
        if (!hostGone_)
            send(HostTarget());
    } else {
        for (auto& [id, w] : windows_) {
            if (!w.shown)
                continue;
            if (!w.Magnified(pixel_)) {
                send(TargetOf(w));
                continue;
            }
            // Magnified windows are small and seldom change: what changed of them, as one
            // rectangle holding every changed pixel that falls in the window.
            const HostWindowDesc& d = Desc(w);
            DamageRect within{d.x, d.y, d.x + d.width, d.y + d.height};
            DamageRect box = whole ? within : PointBounds(damage, within, true);
            if (box.left < box.right && box.top < box.bottom)
                SendMagnified(w, view, box);
        }
    }
    XFlush(dpy_);
}

} // namespace platform
