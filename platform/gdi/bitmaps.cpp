// Memory bitmaps.
#include "platform/gdi/gdi_objects.h"
#include "platform/kernel/faults.h"
#include "win16/gdi.h"

#include <new>

using namespace platform;

namespace {

// 8192 x 8192: far beyond any screen; larger requests fail instead of exhausting memory.
constexpr long long kMaxBitmapPixels = 64ll * 1024 * 1024;

} // namespace

// The format follows the DC: colour for a screen DC (or hdc 0, the screen), and for a memory
// DC whatever its selected bitmap is, so monochrome while it still holds the stock 1x1 bitmap.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int16_t nWidth, int16_t nHeight) {
    if (ShouldFail("CreateCompatibleBitmap"))
        return 0;
    bool mono = false;
    if (hdc != 0) {
        DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
        if (dc == nullptr)
            return 0;
        mono = !dc->screen && dc->mono;
    }
    if (nWidth < 0 || nHeight < 0)
        return 0;
    if (nWidth == 0 || nHeight == 0) {
        nWidth = nHeight = 1;
        mono = true;
    }
    if ((long long)nWidth * nHeight > kMaxBitmapPixels)
        return 0;
    EnsureStockObjects();
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->width = nWidth;
    bitmap->height = nHeight;
    bitmap->mono = mono;
    try {
        bitmap->pixels.assign((size_t)nWidth * nHeight, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return AddObject(std::move(bitmap));
}
