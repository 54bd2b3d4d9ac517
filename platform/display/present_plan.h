// Deciding what one Present shows: which areas go as images and which pixels as points, in
// which colours. Pure computation on the damage, so that it can be tested and measured without
// a server; the headless display shows what the plan says too, so that the damage's recorded
// colours are what every test sees.
#pragma once

#include "platform/display/display.h"

#include <cstdint>
#include <vector>

namespace platform {

enum class PresentMethod {
    Tiles,  // scattered pixels grouped into small tiles, runs of dirty tiles sent as images
    Points, // scattered pixels drawn as points, one batch per colour
    Whole,  // the whole screen as one image
};

struct Point16 {
    int16_t x, y;
};

struct ColourGroup {
    uint32_t colour = 0; // 0x00RRGGBB
    std::vector<Point16> points;
};

struct PresentPlan {
    std::vector<DamageRect> rects;   // screen areas to send as images, clipped, none empty
    std::vector<ColourGroup> groups; // Points only; groups[0..groupCount) are in use
    size_t groupCount = 0;
    void Clear() {
        rects.clear();
        for (size_t i = 0; i < groupCount; ++i)
            groups[i].points.clear();
        groupCount = 0;
    }
};

class PresentPlanner {
  public:
    // Tiles of tileSize x tileSize pixels; above maxColours distinct colours in one Present,
    // Points falls back to Tiles (a desktop picture under the sand can have too many colours
    // for colour batches to pay off), and keeps to Tiles for the next 20 Presents.
    explicit PresentPlanner(int tileSize = 16, size_t maxColours = 64);

    // Fills `plan` for `damage` of `screen`. Points that lie outside the screen are dropped.
    // A point is drawn in the colour its pixel has now: from damage.values where they can tell
    // it, else from the screen. Without values, repeats of a point are dropped; with them, a
    // repeat may be drawn again, in the same colour.
    void Plan(const FrameBuffer& screen, const Damage& damage, PresentMethod method,
              PresentPlan* plan);

    int TileSize() const { return tileSize_; }

  private:
    void PlanTiles(const FrameBuffer& screen, const Damage& damage, PresentPlan* plan);
    bool PlanPoints(const FrameBuffer& screen, const Damage& damage, PresentPlan* plan);
    void Resize(const FrameBuffer& screen);

    int tileSize_;
    size_t maxColours_;
    int width_ = 0, height_ = 0;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<uint8_t> dirtyTiles_;
    std::vector<uint64_t> seen_; // one bit per point index, cleared after each Present
    static constexpr int kFilterBits = 19;
    static constexpr size_t kFilterWords = (size_t{1} << kFilterBits) / 64;
    std::vector<uint64_t> filter_;    // hashed indices met so far in this Present
    std::vector<uint32_t> touched_;   // words of seen_ to clear
    std::vector<uint32_t> slots_;     // colour hash: group + 1, 0 for empty
    std::vector<uint32_t> usedSlots_; // slots to clear
    size_t slotMask_ = 0;
    int skipPoints_ = 0;
    static constexpr int kSkipAfterOverflow = 20;
};

// Clips `rect` to a width x height screen; false when nothing is left.
bool ClipRect(DamageRect* rect, int width, int height);

} // namespace platform
