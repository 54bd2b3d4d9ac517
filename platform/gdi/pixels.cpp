// Single pixels: the sand's hot path. SetPixel on a screen DC is one table lookup, one clip test
// (a single rectangle in the common case) and one entry in the queue of pending pixels.
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/raster_ops.h"
#include "platform/gdi/screen.h"
#include "win16/gdi.h"

#include <algorithm>

namespace platform {

uint32_t DevicePixel(const DeviceContextObject& dc, COLORREF color) {
    uint32_t pixel = ColorRefToPixel(color & 0x00FFFFFF);
    return dc.mono ? NearestMono(pixel) : pixel;
}

void FillDeviceRect(const DeviceContextObject& dc, const DamageRect& r, uint32_t pixel) {
    ForEachClipPiece(dc, r, [&](const DamageRect& piece) {
        for (int y = piece.top; y < piece.bottom; ++y)
            std::fill_n(dc.pixels + (size_t)y * dc.stride + piece.left, piece.right - piece.left,
                        pixel);
        MarkDrawn(dc, piece);
    });
}

} // namespace platform

using namespace platform;

namespace {

// SetPixel on a memory DC; out of line, so that the screen's path stays small.
[[gnu::noinline]] COLORREF SetBitmapPixel(DeviceContextObject& dc, int x, int y, COLORREF clrref) {
    uint32_t pixel = DevicePixel(dc, clrref);
    CurrentScreen().BitmapChanging(); // the bitmap may be the source of a queued copy
    dc.pixels[(size_t)y * dc.stride + x] = pixel;
    return PixelToColorRef(pixel);
}

} // namespace

COLORREF WINAPI SetPixel(HDC hdc, int16_t nXPos, int16_t nYPos, COLORREF clrref) {
    DeviceContextObject* dc = LookupUnflushed<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    int x = nXPos + dc->originX;
    int y = nYPos + dc->originY;
    if (!InClip(*dc, x, y))
        return CLR_INVALID;
    if (!dc->screen)
        return SetBitmapPixel(*dc, x, y, clrref);
    // The screen holds every colour as it is: the colour set is the one asked for.
    CurrentScreen().Plot(x, y, ColorRefToPixel(clrref & 0x00FFFFFF));
    return clrref & 0x00FFFFFF;
}

COLORREF WINAPI GetPixel(HDC hdc, int16_t nXPos, int16_t nYPos) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    int x = nXPos + dc->originX;
    int y = nYPos + dc->originY;
    if (!InClip(*dc, x, y))
        return CLR_INVALID;
    return PixelToColorRef(dc->pixels[(size_t)y * dc->stride + x]);
}
