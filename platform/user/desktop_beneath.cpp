/*
 * Compares the screen with the display's desktop picture and copies pictures to the screen through
 * a small reused buffer. DesktopPicture hands out a picture only when its size matches the screen,
 * so one pair of screen coordinates can index both.
 */
#include "platform/user/desktop_beneath.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/user/user_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::user {
namespace {

// A band's pixels: a few hundred kilobytes, however large the area.
constexpr size_t kBandPixels = size_t{1} << 16;

// The stride counts pixels, not bytes, and may exceed the width.
const uint32_t* At(const FrameBuffer& picture, int x, int y) {
    return picture.pixels + (size_t)y * (size_t)picture.stride + (size_t)x;
}

} // namespace

FrameBuffer DesktopPicture() {
    Display* display = S().display;
    if (!display)
        return {};
    FrameBuffer picture = display->DesktopPicture();
    if (picture.width != ScreenWidth() || picture.height != ScreenHeight())
        return {};
    return picture;
}

bool ScreenShowsDesktop(const DamageRect& r) {
    const FrameBuffer desktop = DesktopPicture();
    const FrameBuffer& screen = ScreenFrame();
    if (!desktop.pixels || !screen.pixels)
        return false;
    // Rows are compared one by one because the two pictures may have different strides.
    const size_t bytes = sizeof(uint32_t) * (size_t)(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y)
        if (std::memcmp(At(screen, r.left, y), At(desktop, r.left, y), bytes) != 0)
            return false;
    return true;
}

void PastePicture(const FrameBuffer& from, int fromX, int fromY, const DamageRect& to) {
    const int width = to.right - to.left;
    if (width <= 0 || to.bottom <= to.top || !from.pixels)
        return;
    // A width of 1024 gives 64 rows a band; one wider than kBandPixels still gets 1, so the loop
    // advances.
    const int rows = (int)std::max<size_t>(1, kBandPixels / (size_t)width);
    std::vector<uint32_t> band;
    for (int top = to.top; top < to.bottom; top += rows) {
        const int bottom = std::min(top + rows, to.bottom);
        band.clear();
        for (int y = top; y < bottom; ++y) {
            const uint32_t* row = At(from, fromX, fromY + (y - to.top));
            band.insert(band.end(), row, row + width);
        }
        PasteScreenRect({to.left, top, to.right, bottom}, band);
    }
}

} // namespace platform::user
