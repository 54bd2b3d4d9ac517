// Single pixels on the screen: the queue's pass that writes them and files them in the damage.
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/screen_state.h"

#include <algorithm>

namespace platform {

namespace {

// Past this many colour groups in one Present, further colours go as rewritten points.
constexpr size_t kMaxColourGroups = 1024;

uint32_t GroupKey(uint32_t colour, PointLayer layer) {
    return colour | (uint32_t)layer << 24 | 0x80000000u;
}

size_t SlotOf(uint32_t colour, PointLayer layer) {
    return ((colour ^ (uint32_t)layer << 24) * 0x9E3779B1u) >> (32 - ScreenState::kSlotBits);
}

[[gnu::noinline]] std::vector<Point16>& FindColourGroup(uint32_t colour, PointLayer layer) {
    ScreenState& s = Screen();
    Damage& d = s.damage;
    size_t g = 0;
    while (g < d.groupCount && (d.groups[g].colour != colour || d.groups[g].layer != layer))
        ++g;
    if (g == d.groupCount) {
        // A picture drawn pixel by pixel in thousands of colours goes from the frame.
        if (d.groupCount >= kMaxColourGroups)
            return d.rewritten;
        if (d.groupCount == d.groups.size())
            d.groups.emplace_back();
        d.groups[g].colour = colour;
        d.groups[g].layer = layer;
        d.groups[g].points.clear();
        ++d.groupCount;
    }
    s.slots[SlotOf(colour, layer)] = {GroupKey(colour, layer), (uint32_t)g};
    return d.groups[g].points;
}

[[gnu::always_inline]] inline std::vector<Point16>& Group(ScreenState& s, uint32_t colour,
                                                          PointLayer layer) {
    const ScreenState::Slot& slot = s.slots[SlotOf(colour, layer)];
    if (slot.key == GroupKey(colour, layer)) [[likely]]
        return s.damage.groups[slot.group].points;
    return FindColourGroup(colour, layer);
}

// The list pixel `index`, just written with `pixel` by a write of `kind`, goes into, moving its
// state on; null when the damage has it already.
[[gnu::always_inline]] inline std::vector<Point16>* ListFor(ScreenState& s, size_t index,
                                                            uint32_t kind, uint32_t pixel) {
    uint64_t& word = s.states[index >> 5];
    const unsigned shift = (unsigned)(index & 31) * 2;
    const unsigned state = (unsigned)(word >> shift) & 3u;
    const unsigned next = kind == kPendingPlot ? kOverDone : kUnderDone;
    if (state < next) {
        word = (word & ~(uint64_t{3} << shift)) | (uint64_t{next} << shift);
        return &Group(s, pixel, kind == kPendingPlot ? PointLayer::Over : PointLayer::Under);
    }
    if (state == kRewritten)
        return nullptr;
    // Written before in this Present in a way the layers cannot put after this write.
    word |= uint64_t{3} << shift;
    return &s.damage.rewritten;
}

} // namespace

void WritePendingPixels() {
    ScreenState& s = Screen();
    const size_t n = s.pendingCount;
    s.pendingCount = 0;
    uint32_t* frame = s.frame.pixels;
    const size_t stride = (size_t)s.frame.stride;
    const uint32_t* source = nullptr;
    size_t sourceStride = 0;
    if (const BitmapObject* b = Peek<BitmapObject>(s.copyBitmap)) {
        source = b->pixels.data();
        sourceStride = (size_t)b->width;
    }
    const int dx = s.copyDx, dy = s.copyDy;
    const PendingPixel* queue = s.pending;
    s.statesUsed = true;
    // Far enough ahead for the lines to arrive in time, near enough not to crowd them out.
    constexpr size_t kAhead = 24;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const PendingPixel& a = queue[i + kAhead];
            const size_t at = (size_t)a.y * stride + (size_t)a.x;
            __builtin_prefetch(frame + at, 1);
            __builtin_prefetch(&s.states[at >> 5], 1);
            if (a.value >> 24 == kPendingCopy)
                __builtin_prefetch(source + (size_t)(a.y - dy) * sourceStride + (size_t)(a.x - dx));
        }
        const PendingPixel e = queue[i];
        const size_t index = (size_t)e.y * stride + (size_t)e.x;
        const uint32_t kind = e.value >> 24;
        // (A queued copy always has its bitmap: deleting or drawing on it writes the queue.)
        const uint32_t pixel = kind == kPendingCopy && source != nullptr
                                   ? source[(size_t)(e.y - dy) * sourceStride + (size_t)(e.x - dx)]
                                   : e.value & 0x00FFFFFFu;
        frame[index] = pixel;
        if (s.wholeScreen)
            continue;
        if (std::vector<Point16>* list = ListFor(s, index, kind, pixel)) {
            list->push_back({e.x, e.y});
            if (++s.points > s.pointLimit) [[unlikely]]
                CollapsePointDamage();
        }
    }
}

void FlushPendingPixels() {
    if (Screen().pendingCount != 0) [[unlikely]]
        WritePendingPixels();
}

void MarkPoint(int x, int y) {
    ScreenState& s = Screen();
    if (s.wholeScreen)
        return;
    const size_t index = (size_t)y * (size_t)s.frame.stride + (size_t)x;
    uint64_t& word = s.states[index >> 5];
    const unsigned shift = (unsigned)(index & 31) * 2;
    if (((word >> shift) & 3u) == kRewritten)
        return;
    word |= uint64_t{3} << shift;
    s.statesUsed = true;
    s.damage.rewritten.push_back({(int16_t)x, (int16_t)y});
    if (++s.points > s.pointLimit)
        CollapsePointDamage();
}

void StartCopies(HBITMAP bitmap, int dx, int dy) {
    FlushPendingPixels();
    ScreenState& s = Screen();
    s.copyBitmap = bitmap;
    s.copyDx = dx;
    s.copyDy = dy;
}

void ClearScreenDamage() {
    FlushPendingPixels();
    ScreenState& s = Screen();
    s.damage.Clear();
    s.points = 0;
    s.wholeScreen = false;
    if (s.statesUsed) {
        std::fill(s.states.begin(), s.states.end(), 0);
        s.statesUsed = false;
    }
    // A program that drew in many colours leaves many groups: start afresh rather than search.
    if (s.damage.groupCount > 256) {
        s.damage.groupCount = 0;
        for (ScreenState::Slot& slot : s.slots)
            slot = ScreenState::Slot{};
    }
}

} // namespace platform
