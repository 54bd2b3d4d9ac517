// The screen's picture and its damage, as GDI's drawing code sees them.
#pragma once

#include "platform/display/display.h"
#include "platform/gdi/gdi_objects.h"

#include <cstdint>
#include <vector>

namespace platform {

struct ScreenState {
    PixelVector storage;
    FrameBuffer frame;
    Damage damage;
    size_t pointLimit = 0; // more points than this become one full-screen rect
};

// The current platform's screen; inline, so the hot paths inline their access.
inline ScreenState& Screen() {
    return CurrentPlatform().Screen();
}

// Replaces the points by one full-screen rect (once they pass pointLimit).
[[gnu::cold]] void CollapsePointDamage();

// A changed pixel, index y * stride + x, after it was written by a path that does not queue
// (one-pixel ROPs, shapes). The new value is read while its cache line is at hand; reading it
// back at Present cost a memory wait per pixel.
inline void MarkPoint(uint32_t index) {
    ScreenState& s = Screen();
    Damage& d = s.damage;
    d.points.push_back(index);
    d.values.push_back(s.frame.pixels[index]);
    if (d.points.size() > s.pointLimit) [[unlikely]]
        CollapsePointDamage();
}

// A changed area (already inside the screen). A single pixel is recorded as a point; the whole
// screen replaces everything recorded so far; a long list of rects is merged into its bounds.
void MarkRect(const DamageRect& r);

// Points the DC at what it draws on (the screen, or the bitmap selected into it) and recomputes
// its clip from that.
void BindSurface(DeviceContextObject& dc);

// Sets dc.clip from `rects` (device coordinates), cut to the surface, overlaps removed.
void SetClip(DeviceContextObject& dc, const std::vector<DamageRect>& rects);

} // namespace platform
