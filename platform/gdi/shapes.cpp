// Rectangles and lines with the selected pen and brush. Pens draw one pixel wide and solid
// whatever their style, except PS_NULL, which draws nothing; wider pens widen a Rectangle's
// outline inwards.
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/screen.h"
#include "win16/gdi.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace platform;

namespace {

// Draws filled, outlined rectangles and one-pixel lines straight into a device context's pixels.
// The entry points turn the handle into its object first and report failure when it is unknown.
// Logical coordinates become device ones by adding the context's origin. MoveTo and LineTo share
// the position kept in the context, which stays logical, so the origin is added only as each point
// is plotted.
const PenObject* DrawingPen(const DeviceContextObject& dc) {
    const PenObject* pen = Lookup<PenObject>(dc.pen);
    if (pen == nullptr || pen->style == PS_NULL)
        return nullptr;
    return pen;
}

// The clip test comes before the index is formed, so a point outside the clip touches neither the
// pixels nor the damage.
void PlotDevice(const DeviceContextObject& dc, int x, int y, uint32_t pixel) {
    if (!InClip(dc, x, y))
        return;
    dc.pixels[(size_t)y * dc.stride + x] = pixel;
    MarkDrawn(dc, DamageRect{x, y, x + 1, y + 1});
}

} // namespace

BOOL WINAPI Rectangle(HDC hdc, int16_t nLeftRect, int16_t nTopRect, int16_t nRightRect,
                      int16_t nBottomRect) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return FALSE;
    // Corners may come in either order; right and bottom are exclusive.
    int left = std::min(nLeftRect, nRightRect) + dc->originX;
    int right = std::max(nLeftRect, nRightRect) + dc->originX;
    int top = std::min(nTopRect, nBottomRect) + dc->originY;
    int bottom = std::max(nTopRect, nBottomRect) + dc->originY;
    DamageRect inside{left, top, right, bottom};
    if (const PenObject* pen = DrawingPen(*dc)) {
        int w = std::max<int>(pen->width, 1);
        uint32_t ink = DevicePixel(*dc, pen->color);
        // The clamps keep the bands from overlapping when the pen is thicker than the rectangle:
        // top 10, bottom 14 and width 3 give innerTop 13 and innerBottom 13, so the two bands
        // cover all four rows and leave no interior.
        int innerTop = std::min(top + w, bottom), innerBottom = std::max(bottom - w, innerTop);
        FillDeviceRect(*dc, DamageRect{left, top, right, innerTop}, ink);
        FillDeviceRect(*dc, DamageRect{left, innerBottom, right, bottom}, ink);
        int innerLeft = std::min(left + w, right), innerRight = std::max(right - w, innerLeft);
        FillDeviceRect(*dc, DamageRect{left, innerTop, innerLeft, innerBottom}, ink);
        FillDeviceRect(*dc, DamageRect{innerRight, innerTop, right, innerBottom}, ink);
        inside = DamageRect{innerLeft, innerTop, innerRight, innerBottom};
    }
    const BrushObject* brush = Lookup<BrushObject>(dc->brush);
    if (brush != nullptr && !brush->hollow)
        FillDeviceRect(*dc, inside, DevicePixel(*dc, brush->color));
    return TRUE;
}

DWORD WINAPI MoveTo(HDC hdc, int16_t nXPos, int16_t nYPos) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return 0;
    DWORD old = (DWORD)MAKELONG(dc->penX, dc->penY);
    dc->penX = nXPos;
    dc->penY = nYPos;
    return old;
}

// Bresenham from the current position; the end point is left out and becomes the position.
BOOL WINAPI LineTo(HDC hdc, int16_t nXEnd, int16_t nYEnd) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return FALSE;
    int x = dc->penX, y = dc->penY;
    // The position moves before the pen is looked at, so a null pen still advances it.
    dc->penX = nXEnd;
    dc->penY = nYEnd;
    const PenObject* pen = DrawingPen(*dc);
    if (pen == nullptr)
        return TRUE;
    uint32_t ink = DevicePixel(*dc, pen->color);
    int dx = std::abs(nXEnd - x), sx = x < nXEnd ? 1 : -1;
    int dy = -std::abs(nYEnd - y), sy = y < nYEnd ? 1 : -1;
    int err = dx + dy;
    while (x != nXEnd || y != nYEnd) {
        PlotDevice(*dc, x + dc->originX, y + dc->originY, ink);
        // Both tests use this one value, as err changes between them. From (0,0) to (4,2), dx is
        // 4, dy -2 and err starts at 2; the points plotted are (0,0), (1,1), (2,1) and (3,2).
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return TRUE;
}
