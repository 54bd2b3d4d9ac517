// What a compositor is told changed: every pixel that a Present names, covered by a few
// rectangles. Scattered single pixels handed on one by one make a compositor spend most of a
// core on its damage bookkeeping; a few merged rectangles cost it little more than the pixels.
#pragma once

#include "platform/display/display.h"

#include <vector>

namespace platform {

class DamageTiles {
  public:
    // At most maxRects rectangles come out of Cover; tiles start at firstTile pixels square and
    // grow (doubling) until they fit.
    explicit DamageTiles(size_t maxRects = 32, int firstTile = 32)
        : maxRects_(maxRects), firstTile_(firstTile) {}

    // Rectangles inside width x height that hold every changed pixel of `damage`, each made of
    // whole tiles (clipped to the screen), none overlapping another; empty for no change.
    const std::vector<DamageRect>& Cover(const Damage& damage, int width, int height);

  private:
    bool TryTile(const Damage& damage, int width, int height, int tile);

    size_t maxRects_;
    int firstTile_;
    std::vector<uint8_t> marked_;
    std::vector<DamageRect> out_;
    std::vector<DamageRect> open_, next_;
};

} // namespace platform
