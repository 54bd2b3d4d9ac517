/*
 * Combines regions piece by piece through rectangle intersection and subtraction. SubtractRegion
 * cuts with one rectangle after another, and AddRect uses it to find the part of a new rectangle
 * not yet covered. AddRect and AddRegion change their first argument, while the others return a
 * new value. Nothing here joins neighbouring pieces, so lists can grow with use.
 */
#include "platform/user/region.h"

#include <algorithm>

namespace platform {

bool Overlaps(const DamageRect& a, const DamageRect& b) {
    return !RectEmpty(IntersectRects(a, b));
}

Region IntersectRegion(const Region& region, const DamageRect& r) {
    Region out;
    for (const DamageRect& piece : region) {
        DamageRect i = IntersectRects(piece, r);
        if (!RectEmpty(i))
            out.push_back(i);
    }
    return out;
}

Region IntersectRegions(const Region& a, const Region& b) {
    Region out;
    // The result is disjoint only if both inputs are: area covered twice in b comes out twice.
    for (const DamageRect& r : b) {
        Region part = IntersectRegion(a, r);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Each piece minus r leaves at most four bands: above, below, left and right of the overlap.
// A piece that r misses stays as it is, even an empty one.
Region SubtractRect(const Region& region, const DamageRect& r) {
    Region out;
    for (const DamageRect& p : region) {
        if (RectEmpty(IntersectRects(p, r)))
            out.push_back(p);
        else
            SubtractRect(p, r, &out);
    }
    return out;
}

Region SubtractRegion(const Region& region, const Region& other) {
    Region out = region;
    for (const DamageRect& r : other)
        out = SubtractRect(out, r);
    return out;
}

void AddRect(Region& region, const DamageRect& r) {
    if (RectEmpty(r))
        return;
    // Existing pieces stay whole and the newcomer is cut: with 0..10 held, adding 5..15 over the
    // same rows appends 10..15.
    Region fresh = SubtractRegion({r}, region);
    region.insert(region.end(), fresh.begin(), fresh.end());
}

void AddRegion(Region& region, const Region& other) {
    for (const DamageRect& r : other)
        AddRect(region, r);
}

Region OffsetRegion(const Region& region, int dx, int dy) {
    Region out = region;
    for (DamageRect& r : out) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return out;
}

DamageRect Bounds(const Region& region) {
    if (region.empty())
        return {0, 0, 0, 0};
    // Starting from a real piece keeps the origin out: a lone piece at 50..60 must not give 0..60.
    DamageRect b = region[0];
    for (const DamageRect& r : region) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool RegionEmpty(const Region& region) {
    // A list with entries can still cover nothing, since SubtractRect keeps empty pieces.
    for (const DamageRect& r : region)
        if (!RectEmpty(r))
            return false;
    return true;
}

} // namespace platform
