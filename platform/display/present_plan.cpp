#include "platform/display/present_plan.h"

#include <algorithm>

namespace platform {

bool ClipRect(DamageRect* r, int width, int height) {
    r->left = std::max(r->left, 0);
    r->top = std::max(r->top, 0);
    r->right = std::min(r->right, width);
    r->bottom = std::min(r->bottom, height);
    return r->left < r->right && r->top < r->bottom;
}

PresentPlanner::PresentPlanner(int tileSize, size_t maxColours)
    : tileSize_(std::max(tileSize, 1)), maxColours_(std::max<size_t>(maxColours, 1)) {
    // At most half full, so that probe runs stay short.
    size_t slots = 1;
    while (slots < 2 * maxColours_)
        slots *= 2;
    slots_.assign(slots, 0);
    slotMask_ = slots - 1;
}

void PresentPlanner::Resize(const FrameBuffer& screen) {
    if (screen.width == width_ && screen.height == height_)
        return;
    width_ = screen.width;
    height_ = screen.height;
    tilesX_ = (width_ + tileSize_ - 1) / tileSize_;
    tilesY_ = (height_ + tileSize_ - 1) / tileSize_;
    dirtyTiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
    touched_.clear();
}

void PresentPlanner::Plan(const FrameBuffer& screen, const Damage& damage, PresentMethod method,
                          PresentPlan* plan) {
    plan->Clear();
    if (screen.width <= 0 || screen.height <= 0 || screen.stride < screen.width)
        return;
    Resize(screen);
    if (method == PresentMethod::Whole) {
        plan->rects.push_back({0, 0, screen.width, screen.height});
        return;
    }
    for (DamageRect r : damage.rects) {
        if (ClipRect(&r, screen.width, screen.height))
            plan->rects.push_back(r);
    }
    if (damage.points.empty())
        return;
    if (method == PresentMethod::Points) {
        // A picture with too many colours usually stays so for a while: after an overflow,
        // go straight to tiles for some Presents instead of paying for the attempt each time.
        if (skipPoints_ > 0) {
            --skipPoints_;
        } else if (PlanPoints(screen, damage, plan)) {
            return;
        } else {
            skipPoints_ = kSkipAfterOverflow;
        }
    }
    PlanTiles(screen, damage, plan);
}

void PresentPlanner::PlanTiles(const FrameBuffer& screen, const Damage& damage, PresentPlan* plan) {
    const uint32_t stride = static_cast<uint32_t>(screen.stride);
    const uint32_t width = static_cast<uint32_t>(screen.width);
    const uint32_t height = static_cast<uint32_t>(screen.height);
    size_t dirty = 0;
    // Tiles of a power-of-two size (the usual case) are found by shifts rather than divisions.
    int shift = -1;
    for (int s = 0; s < 16; ++s)
        if (tileSize_ == 1 << s)
            shift = s;
    const uint32_t tileSize = static_cast<uint32_t>(tileSize_);
    for (uint32_t index : damage.points) {
        uint32_t y = index / stride, x = index % stride;
        if (x >= width || y >= height)
            continue;
        uint32_t tx = shift >= 0 ? x >> shift : x / tileSize;
        uint32_t ty = shift >= 0 ? y >> shift : y / tileSize;
        uint8_t& tile = dirtyTiles_[ty * tilesX_ + tx];
        dirty += tile == 0;
        tile = 1;
    }
    // Past half the screen, one image of the whole screen costs the server less than the
    // thousands of small ones.
    if (2 * dirty >= dirtyTiles_.size()) {
        std::fill(dirtyTiles_.begin(), dirtyTiles_.end(), 0);
        plan->rects.clear();
        plan->rects.push_back({0, 0, screen.width, screen.height});
        return;
    }
    // Runs of dirty tiles along a row of tiles become one rectangle each, so a dense row costs
    // one request rather than one per tile.
    for (int ty = 0; ty < tilesY_; ++ty) {
        uint8_t* row = &dirtyTiles_[static_cast<size_t>(ty) * tilesX_];
        int tx = 0;
        while (tx < tilesX_) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            int start = tx;
            while (tx < tilesX_ && row[tx])
                row[tx++] = 0;
            DamageRect r{start * tileSize_, ty * tileSize_, tx * tileSize_, (ty + 1) * tileSize_};
            ClipRect(&r, screen.width, screen.height);
            plan->rects.push_back(r);
        }
    }
}

bool PresentPlanner::PlanPoints(const FrameBuffer& screen, const Damage& damage,
                                PresentPlan* plan) {
    const uint32_t stride = static_cast<uint32_t>(screen.stride);
    const uint32_t width = static_cast<uint32_t>(screen.width);
    const uint32_t height = static_cast<uint32_t>(screen.height);
    const size_t limit = static_cast<size_t>(stride) * height;
    const uint32_t* points = damage.points.data();
    const size_t count = damage.points.size();
    // With the values the points were given, and no area that may have been drawn over them
    // later, the newest point of an index holds its colour. Walking backwards, a point whose
    // index the filter has not met yet is the newest of its index and takes its recorded value;
    // any other point (a repeat, or a collision in the filter) takes the screen's pixel, which
    // is as right and only costs a read. The filter is small enough to stay in the cache; an
    // exact set over the screen (or reading every pixel back) waited for memory at each point.
    // Without recorded values, an exact set drops the repeats and the colours come from the
    // screen.
    const bool recorded = damage.values.size() == count && damage.rects.empty();
    const uint32_t* values = damage.values.data();
    if (recorded) {
        filter_.assign(kFilterWords, 0);
    } else if (seen_.size() * 64 < limit) {
        // indexed like the points (y * stride + x), so the repeat test needs no division
        seen_.assign((limit + 63) / 64, 0);
    }
    uint32_t lastColour = 0;
    size_t lastGroup = SIZE_MAX;
    bool ok = true;
    // Reading pixels back, each read would wait for memory on its own; asking for them a
    // little ahead lets the loads overlap.
    constexpr size_t kAhead = 24;
    for (size_t n = 0; n < count; ++n) {
        const size_t i = recorded ? count - 1 - n : n;
        if (!recorded && n + kAhead < count && points[n + kAhead] < limit) {
            __builtin_prefetch(screen.pixels + points[n + kAhead]);
            __builtin_prefetch(&seen_[points[n + kAhead] >> 6], 1);
        }
        uint32_t index = points[i];
        if (index >= limit)
            continue;
        uint32_t y = index / stride, x = index % stride;
        if (x >= width)
            continue;
        bool newest = false;
        if (recorded) {
            uint32_t bit = (index * 0x9E3779B1u) >> (32 - kFilterBits);
            uint64_t mask = uint64_t{1} << (bit & 63);
            newest = (filter_[bit >> 6] & mask) == 0;
            filter_[bit >> 6] |= mask;
        } else {
            uint64_t mask = uint64_t{1} << (index & 63);
            uint64_t& word = seen_[index >> 6];
            if (word & mask)
                continue;
            if (word == 0)
                touched_.push_back(index >> 6);
            word |= mask;
        }

        uint32_t colour = (newest ? values[i] : screen.pixels[index]) & 0xFFFFFFu;
        size_t group = lastGroup;
        if (group == SIZE_MAX || colour != lastColour) {
            // Open addressing on the colour; slots hold group + 1, 0 for empty.
            size_t slot = (colour * 0x9E3779B1u) & slotMask_;
            while (slots_[slot] != 0 && plan->groups[slots_[slot] - 1].colour != colour)
                slot = (slot + 1) & slotMask_;
            if (slots_[slot] != 0) {
                group = slots_[slot] - 1;
            } else {
                if (plan->groupCount == maxColours_) {
                    ok = false;
                    break;
                }
                if (plan->groupCount == plan->groups.size())
                    plan->groups.emplace_back();
                group = plan->groupCount++;
                plan->groups[group].colour = colour;
                slots_[slot] = static_cast<uint32_t>(group + 1);
                usedSlots_.push_back(static_cast<uint32_t>(slot));
            }
            lastColour = colour;
            lastGroup = group;
        }
        plan->groups[group].points.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }
    for (uint32_t w : touched_)
        seen_[w] = 0;
    touched_.clear();
    for (uint32_t slot : usedSlots_)
        slots_[slot] = 0;
    usedSlots_.clear();
    if (!ok) {
        for (size_t g = 0; g < plan->groupCount; ++g)
            plan->groups[g].points.clear();
        plan->groupCount = 0;
    }
    return ok;
}

} // namespace platform
