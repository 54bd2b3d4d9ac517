// Helpers shared by the files that make, change and free device contexts.
#pragma once

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/rect_math.h"

namespace platform {

// Gives a new DC its default objects: white brush, black pen, system font (and, for a memory
// DC, the stock 1x1 monochrome bitmap).
void SelectDefaultObjects(DeviceContextObject& dc);

// Lets go of everything selected into dc, before it is freed.
void ReleaseSelections(DeviceContextObject& dc);

} // namespace platform

namespace platform {

// Whether device point (x, y) lies in dc's clip.
inline bool InClip(const DeviceContextObject& dc, int x, int y) {
    if (dc.singleClip) {
        const DamageRect& c = dc.clipBox;
        return x >= c.left && x < c.right && y >= c.top && y < c.bottom;
    }
    for (const DamageRect& c : dc.clip) {
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom)
            return true;
    }
    return false;
}

// Calls f(piece) for every part of device rect r inside dc's clip.
template <class F> void ForEachClipPiece(const DeviceContextObject& dc, const DamageRect& r, F f) {
    if (dc.singleClip) {
        DamageRect piece = IntersectRects(r, dc.clipBox);
        if (!RectEmpty(piece))
            f(piece);
        return;
    }
    for (const DamageRect& c : dc.clip) {
        DamageRect piece = IntersectRects(r, c);
        if (!RectEmpty(piece))
            f(piece);
    }
}

// A COLORREF as dc stores it: 0x00RRGGBB, black or white on a monochrome surface.
uint32_t DevicePixel(const DeviceContextObject& dc, COLORREF color);

// Fills device rect r (clipped) with pixel, and records the damage on a screen DC.
void FillDeviceRect(const DeviceContextObject& dc, const DamageRect& r, uint32_t pixel);

} // namespace platform
