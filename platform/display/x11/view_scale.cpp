/*
 * Set tabulates which screen pixel each window pixel shows, rounding down. ToScreen reads those
 * tables, and ToView goes the other way through Edge, which rounds up so that both agree on where
 * a screen pixel begins. Until Set has run, both give empty rectangles.
 */
#include "platform/display/x11/view_scale.h"

#include <algorithm>
#include <cstdint>

namespace platform {

int ViewScale::Edge(int at, int from, int to) {
    // ceil(at * to / from): the first window pixel whose source is at or beyond `at` (before
    // the window's left or top edge too, where a window of the program starts off-screen).
    if (from <= 0)
        return 0;
    const int64_t scaled = static_cast<int64_t>(at) * to;
    // Division truncates towards zero, already the ceiling for a negative value: from 3 to 5, at 1
    // gives 7 / 3 = 2 and at -1 gives -1.
    return static_cast<int>(scaled >= 0 ? (scaled + from - 1) / from : -(-scaled / from));
}

void ViewScale::Set(int screenWidth, int screenHeight, int viewWidth, int viewHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    viewWidth_ = viewWidth;
    viewHeight_ = viewHeight;
    identity_ = screenWidth == viewWidth && screenHeight == viewHeight;
    auto sources = [](std::vector<int>& out, int view, int screen) {
        out.resize(static_cast<size_t>(std::max(view, 0)));
        for (int i = 0; i < view; ++i)
            out[static_cast<size_t>(i)] = static_cast<int>(static_cast<int64_t>(i) * screen / view);
    };
    sources(sourceX_, viewWidth, screenWidth);
    sources(sourceY_, viewHeight, screenHeight);
}

DamageRect ViewScale::ToView(const DamageRect& r) const {
    // The size itself stays allowed, as right and bottom are exclusive.
    auto clampTo = [](int v, int hi) { return std::clamp(v, 0, hi); };
    return {ViewX(clampTo(r.left, screenWidth_)), ViewY(clampTo(r.top, screenHeight_)),
            ViewX(clampTo(r.right, screenWidth_)), ViewY(clampTo(r.bottom, screenHeight_))};
}

DamageRect ViewScale::ToScreen(const DamageRect& r) const {
    DamageRect v{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, viewWidth_),
                 std::min(r.bottom, viewHeight_)};
    if (v.left >= v.right || v.top >= v.bottom)
        return {0, 0, 0, 0};
    // An exclusive edge may equal the view size, one past the table, so the last pixel inside is
    // looked up instead.
    return {ScreenX(v.left), ScreenY(v.top), ScreenX(v.right - 1) + 1, ScreenY(v.bottom - 1) + 1};
}

} // namespace platform
