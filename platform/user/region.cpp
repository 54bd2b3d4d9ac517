#include "platform/user/region.h"

#include <algorithm>

namespace platform {

DamageRect Intersect(const DamageRect& a, const DamageRect& b) {
    DamageRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    if (RectEmpty(r))
        return {0, 0, 0, 0};
    return r;
}

bool Overlaps(const DamageRect& a, const DamageRect& b) {
    return !RectEmpty(Intersect(a, b));
}

Region IntersectRegion(const Region& region, const DamageRect& r) {
    Region out;
    for (const DamageRect& piece : region) {
        DamageRect i = Intersect(piece, r);
        if (!RectEmpty(i))
            out.push_back(i);
    }
    return out;
}

Region IntersectRegions(const Region& a, const Region& b) {
    Region out;
    for (const DamageRect& r : b) {
        Region part = IntersectRegion(a, r);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Each piece minus r leaves at most four bands: above, below, left and right of the overlap.
Region SubtractRect(const Region& region, const DamageRect& r) {
    Region out;
    for (const DamageRect& p : region) {
        DamageRect i = Intersect(p, r);
        if (RectEmpty(i)) {
            out.push_back(p);
            continue;
        }
        if (p.top < i.top)
            out.push_back({p.left, p.top, p.right, i.top});
        if (i.bottom < p.bottom)
            out.push_back({p.left, i.bottom, p.right, p.bottom});
        if (p.left < i.left)
            out.push_back({p.left, i.top, i.left, i.bottom});
        if (i.right < p.right)
            out.push_back({i.right, i.top, p.right, i.bottom});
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
    for (const DamageRect& r : region)
        if (!RectEmpty(r))
            return false;
    return true;
}

} // namespace platform
