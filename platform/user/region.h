// Regions as lists of non-overlapping rectangles (screen or client coordinates).
#pragma once

#include "platform/display/display.h"
#include "platform/gdi/rect_math.h"

#include <vector>

namespace platform {

using Region = std::vector<DamageRect>;

// RectEmpty and IntersectRects come with the clipping arithmetic of GDI.
bool Overlaps(const DamageRect& a, const DamageRect& b);

Region IntersectRegion(const Region& region, const DamageRect& r);
Region IntersectRegions(const Region& a, const Region& b);
Region SubtractRect(const Region& region, const DamageRect& r);
Region SubtractRegion(const Region& region, const Region& other);
void AddRect(Region& region, const DamageRect& r); // union, keeping pieces disjoint
void AddRegion(Region& region, const Region& other);
Region OffsetRegion(const Region& region, int dx, int dy);
DamageRect Bounds(const Region& region); // {0,0,0,0} when empty
bool RegionEmpty(const Region& region);

} // namespace platform
