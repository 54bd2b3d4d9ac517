// Rectangle arithmetic on DamageRect (right and bottom exclusive) for clipping.
#pragma once

#include "platform/display/display.h"

#include <vector>

namespace platform {

// The common part of a and b; empty (all zero) when they do not meet.
DamageRect IntersectRects(const DamageRect& a, const DamageRect& b);

// Appends to *out the parts of r that lie outside cut (at most four rectangles).
void SubtractRect(const DamageRect& r, const DamageRect& cut, std::vector<DamageRect>* out);

// The area covered by `rects`, cut to `bounds`, as rectangles that do not overlap and are not
// empty. Overlaps in the input are covered once, so a raster operation never hits a pixel twice.
std::vector<DamageRect> NormalizeClip(const std::vector<DamageRect>& rects,
                                      const DamageRect& bounds);

} // namespace platform
