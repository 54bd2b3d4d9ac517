#include "platform/display/wayland/damage_tiles.h"

#include <algorithm>

namespace platform {

const std::vector<DamageRect>& DamageTiles::Cover(const Damage& damage, int width, int height) {
    out_.clear();
    if (width <= 0 || height <= 0 || damage.Empty())
        return out_;
    for (int tile = std::max(firstTile_, 1);; tile *= 2) {
        // A tile as large as the screen always fits in one rectangle.
        if (TryTile(damage, width, height, tile) || (tile >= width && tile >= height))
            return out_;
    }
}

bool DamageTiles::TryTile(const Damage& damage, int width, int height, int tile) {
    const int cols = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;
    marked_.assign(static_cast<size_t>(cols) * rows, 0);
    // Only where something changed matters here, not the order: the tiles are copied from the
    // frame as it is after the whole Present.
    struct Marker {
        std::vector<uint8_t>& marked;
        int width, height, tile, cols;
        void Points(uint32_t, const std::vector<Point16>& points) { Rewritten(points); }
        void Rewritten(const std::vector<Point16>& points) {
            for (const Point16& p : points)
                if (p.x >= 0 && p.y >= 0 && p.x < width && p.y < height)
                    marked[static_cast<size_t>(p.y / tile) * cols + p.x / tile] = 1;
        }
        void Area(DamageRect r) {
            if (!ClipRect(&r, width, height))
                return;
            for (int ty = r.top / tile; ty <= (r.bottom - 1) / tile; ++ty)
                std::fill_n(&marked[static_cast<size_t>(ty) * cols + r.left / tile],
                            (r.right - 1) / tile - r.left / tile + 1, uint8_t{1});
        }
    };
    ForEachChange(damage, Marker{marked_, width, height, tile, cols});
    // Runs of marked tiles along each row; a run with the same ends as one directly above it
    // extends that one downwards.
    out_.clear();
    open_.clear();
    for (int ty = 0; ty < rows; ++ty) {
        next_.clear();
        const uint8_t* row = &marked_[static_cast<size_t>(ty) * cols];
        const int top = ty * tile, bottom = std::min(top + tile, height);
        for (int tx = 0; tx < cols;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < cols && row[end])
                ++end;
            DamageRect run{tx * tile, top, std::min(end * tile, width), bottom};
            auto above = std::find_if(open_.begin(), open_.end(), [&](const DamageRect& o) {
                return o.left == run.left && o.right == run.right;
            });
            if (above != open_.end()) {
                run.top = above->top;
                above->right = above->left; // taken: not closed below
            }
            next_.push_back(run);
            tx = end;
        }
        for (const DamageRect& o : open_)
            if (o.right > o.left)
                out_.push_back(o);
        open_.swap(next_);
        if (out_.size() + open_.size() > maxRects_)
            return false;
    }
    out_.insert(out_.end(), open_.begin(), open_.end());
    return out_.size() <= maxRects_;
}

} // namespace platform
