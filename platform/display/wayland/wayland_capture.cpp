// The desktop: a copy of the program's output taken through screencopy before anything of the
// program shows, kept for the window system to repaint the desktop from.
#include "platform/display/wayland/wayland_display_impl.h"

#include <algorithm>
#include <poll.h>

namespace platform {
namespace {

// CaptureDesktop hands over `this` as user data when it adds kFrameListener; each handler gets its
// display back from there.
WaylandDisplay* D(void* data) {
    return static_cast<WaylandDisplay*>(data);
}
void OnBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
              uint32_t height, uint32_t stride) {
    D(data)->CaptureBuffer(format, width, height, stride);
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    D(data)->CaptureFlags(flags);
}
void OnReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
    D(data)->CaptureEnded(true);
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) {
    D(data)->CaptureEnded(false);
}
// The manager is bound at version 1, whose frames send none of these three events; the handlers
// only keep the listener free of null entries.
void OnDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void OnBufferDone(void*, zwlr_screencopy_frame_v1*) {}
const zwlr_screencopy_frame_v1_listener kFrameListener = {OnBuffer, OnFlags,  OnReady,     OnFailed,
                                                          OnDamage, OnDmabuf, OnBufferDone};

} // namespace

// Runs from the first Roundtrip in CaptureDesktop. If Make fails, captureBuffer_ stays null, so
// CaptureDesktop skips the copy and the desktop starts black.
void WaylandDisplay::CaptureBuffer(uint32_t format, uint32_t width, uint32_t height,
                                   uint32_t stride) {
    if (captureBuffer_ || (format != WL_SHM_FORMAT_XRGB8888 && format != WL_SHM_FORMAT_ARGB8888))
        return; // the first format offered that the program's pixels are
    captureFormat_ = format;
    captureWidth_ = static_cast<int>(width);
    captureHeight_ = static_cast<int>(height);
    captureStride_ = static_cast<int>(stride);
    if (!captureArea_.Make(shm_, static_cast<size_t>(stride) * height))
        return;
    captureBuffer_ = wl_shm_pool_create_buffer(captureArea_.pool, 0, captureWidth_, captureHeight_,
                                               captureStride_, format);
}

// captureState_ stays 0 while the copy is under way; 1 means the pixels have arrived, -1 that the
// copy failed. Either one ends the wait in CaptureDesktop.
void WaylandDisplay::CaptureEnded(bool ready) {
    captureState_ = ready ? 1 : -1;
}

void WaylandDisplay::CaptureDesktop(FrameBuffer& into, const DamageRect& area) {
    DamageRect r = area;
    if (!ClipRect(&r, into.width, into.height))
        return;
    if (!desktopTaken_) {
        // Set before the attempt, so a failed copy is not tried again; desktop_ is zeroed first
        // and simply stays black then.
        desktopTaken_ = true;
        desktop_.assign(static_cast<size_t>(width_) * height_, 0);
        // In a preview Init leaves output_ null, so a preview comes through here and keeps a black
        // desktop without marking it as missing.
        if (!screencopy_ || !output_) {
            // Said when the saver shows: a run that never shows it has other news.
            desktopMissing_ = !options_.preview;
        } else {
            // The 0 keeps the mouse pointer out of the copy.
            zwlr_screencopy_frame_v1* frame =
                zwlr_screencopy_manager_v1_capture_output(screencopy_, 0, output_->output);
            zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, this);
            Roundtrip(); // the buffer event comes at once
            if (captureBuffer_) {
                zwlr_screencopy_frame_v1_copy(frame, captureBuffer_);
                const uint32_t until = Now() + 5000;
                // Each Roundtrip gives OnReady or OnFailed a chance to run; the signed difference
                // keeps the five-second limit right when the clock wraps.
                while (captureState_ == 0 && !dead_ && static_cast<int32_t>(until - Now()) > 0)
                    Roundtrip();
            }
            zwlr_screencopy_frame_v1_destroy(frame);
            if (captureState_ == 1) {
                // The output's pixels onto the program's screen: larger pixels take the
                // colour of the real pixel at their top left.
                for (int y = 0; y < height_; ++y) {
                    // With captureHeight_ 1080 and height_ 540, y 100 reads row 200, or row 879
                    // (1080 - 1 - 200) when the copy is upside down. The product is formed in 64
                    // bits so that it cannot overflow.
                    int sy = static_cast<int>(static_cast<long long>(y) * captureHeight_ / height_);
                    if (captureInverted_)
                        sy = captureHeight_ - 1 - sy;
                    // The stride counts bytes, while the row is stepped in four-byte pixels.
                    const uint32_t* row =
                        captureArea_.pixels + static_cast<size_t>(sy) * (captureStride_ / 4);
                    for (int x = 0; x < width_; ++x)
                        desktop_[static_cast<size_t>(y) * width_ + x] =
                            row[static_cast<long long>(x) * captureWidth_ / width_] & 0xFFFFFFu;
                }
            } else {
                Say("Wayland: the compositor could not copy the screen; the desktop starts black");
            }
            // The buffer goes before the memory it was made from; later calls need only desktop_.
            if (captureBuffer_)
                wl_buffer_destroy(captureBuffer_);
            captureBuffer_ = nullptr;
            captureArea_.Free();
        }
    }
    // r is clipped to `into`, which may be larger than the screen; pixels beyond width_ x height_
    // come out black.
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* out = into.pixels + static_cast<size_t>(y) * into.stride;
        for (int x = r.left; x < r.right; ++x)
            out[x] = x < width_ && y < height_ ? desktop_[static_cast<size_t>(y) * width_ + x] : 0;
    }
}

} // namespace platform
