/*
 * Turns a list of possibly overlapping rectangles into disjoint ones for clipping. NormalizeClip
 * cuts each input to the bounds and uses SubtractRect to remove what earlier rectangles already
 * cover; SubtractRect finds the shared part with IntersectRects. No state is kept between calls.
 */
#include "platform/gdi/rect_math.h"

#include <algorithm>

namespace platform {

DamageRect IntersectRects(const DamageRect& a, const DamageRect& b) {
    DamageRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    if (RectEmpty(r))
        return DamageRect{0, 0, 0, 0};
    return r;
}

// Cutting {2,3,5,6} out of {0,0,10,10} appends {0,0,10,3}, {0,6,10,10}, {0,3,2,6} and {5,3,10,6}:
// 30 + 40 + 6 + 15 = 91 pixels, the 100 less the 9 removed.
void SubtractRect(const DamageRect& r, const DamageRect& cut, std::vector<DamageRect>* out) {
    DamageRect common = IntersectRects(r, cut);
    if (RectEmpty(common)) {
        if (!RectEmpty(r))
            out->push_back(r);
        return;
    }
    // Bands above and below the common part span the full width; left and right pieces fill
    // the middle band.
    if (r.top < common.top)
        out->push_back({r.left, r.top, r.right, common.top});
    if (common.bottom < r.bottom)
        out->push_back({r.left, common.bottom, r.right, r.bottom});
    if (r.left < common.left)
        out->push_back({r.left, common.top, common.left, common.bottom});
    if (common.right < r.right)
        out->push_back({common.right, common.top, r.right, common.bottom});
}

std::vector<DamageRect> NormalizeClip(const std::vector<DamageRect>& rects,
                                      const DamageRect& bounds) {
    std::vector<DamageRect> result;
    std::vector<DamageRect> pieces, next;
    for (const DamageRect& raw : rects) {
        DamageRect r = IntersectRects(raw, bounds);
        if (RectEmpty(r))
            continue;
        pieces.assign(1, r);
        // pieces holds what is left of r after each rectangle already taken; what survives them
        // all overlaps nothing in result, so adding it keeps result disjoint.
        for (const DamageRect& taken : result) {
            next.clear();
            for (const DamageRect& p : pieces)
                SubtractRect(p, taken, &next);
            pieces.swap(next);
            if (pieces.empty())
                break;
        }
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    return result;
}

} // namespace platform
