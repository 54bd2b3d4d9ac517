// DrawIcon: an icon's picture through its AND mask, as Windows 3.1 combines them: where the
// mask is set the screen stays (inverted where the picture is not black), elsewhere the
// picture's colour replaces it.
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/raster_ops.h"
#include "platform/gdi/screen.h"
#include "platform/kernel/resources.h"
#include "win16/gdi.h"

using namespace platform;

namespace {

uint32_t Combine(const DeviceContextObject& dc, uint32_t screen, uint32_t color, bool mask) {
    uint32_t pixel = (mask ? screen : 0) ^ color;
    return dc.mono ? NearestMono(pixel) : pixel;
}

} // namespace

BOOL WINAPI DrawIcon(HDC hdc, int16_t x, int16_t y, HICON hicon) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    const IconPicture* picture = IconFromHandle(hicon);
    if (dc == nullptr || picture == nullptr)
        return FALSE;
    const IconImage* image = picture->Best(dc->mono ? 1 : 32);
    if (image == nullptr || image->colors.size() < (size_t)image->width * image->height)
        return FALSE;
    const bool masked = image->mask.size() >= image->colors.size();
    int left = x + dc->originX, top = y + dc->originY;
    DamageRect box{left, top, left + image->width, top + image->height};
    ForEachClipPiece(*dc, box, [&](const DamageRect& piece) {
        for (int py = piece.top; py < piece.bottom; ++py) {
            size_t from = (size_t)(py - top) * image->width;
            uint32_t* row = dc->pixels + (size_t)py * dc->stride;
            for (int px = piece.left; px < piece.right; ++px) {
                size_t i = from + (px - left);
                row[px] = Combine(*dc, row[px], image->colors[i], masked && image->mask[i]);
            }
        }
        MarkDrawn(*dc, piece);
    });
    return TRUE;
}
