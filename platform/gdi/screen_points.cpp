// Single pixels on the screen: the queue's pass that writes them and files them in the damage.
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/screen_state.h"

#include <algorithm>

namespace platform {

namespace {

// Past this many colours of a layer, further ones go as rewritten points (shown in the frame's
// colours): a desktop restored pixel by pixel has thousands, and groups of a point or two cost
// more than they save. The over layer is what programs draw, in few colours.
constexpr size_t kMaxGroups[2] = {16, 256}; // under, over

uint32_t GroupKey(uint32_t colour, PointLayer layer) {
    return colour | (uint32_t)layer << 24 | 0x80000000u;
}

constexpr size_t kSlotMask = (size_t{1} << ScreenState::kSlotBits) - 1;

size_t SlotOf(uint32_t key) {
    return (key * 0x9E3779B1u) >> (32 - ScreenState::kSlotBits);
}

[[gnu::noinline]] std::vector<Point16>& AddColourGroup(ScreenState& s, size_t slot, uint32_t colour,
                                                       PointLayer layer) {
    Damage& d = s.damage;
    if (s.groupsOf[(int)layer] >= kMaxGroups[(int)layer])
        return d.rewritten;
    const size_t g = d.groupCount++;
    if (g == d.groups.size())
        d.groups.emplace_back();
    d.groups[g].colour = colour;
    d.groups[g].layer = layer;
    d.groups[g].points.clear();
    if (layer == PointLayer::Under && s.groupsOf[0] == 0)
        s.soleUnderColour = colour;
    ++s.groupsOf[(int)layer];
    s.slots[slot] = {GroupKey(colour, layer), (uint32_t)g};
    return d.groups[g].points;
}

// The group of `colour` in `layer`: a hash table holds every group, at most a quarter full.
[[gnu::always_inline]] inline std::vector<Point16>& Group(ScreenState& s, uint32_t colour,
                                                          PointLayer layer) {
    const uint32_t key = GroupKey(colour, layer);
    size_t slot = SlotOf(key);
    while (s.slots[slot].key != key) {
        if (s.slots[slot].key == 0) [[unlikely]]
            return AddColourGroup(s, slot, colour, layer);
        slot = (slot + 1) & kSlotMask;
    }
    return s.damage.groups[s.slots[slot].group].points;
}

// The list pixel `index`, just written with `pixel` by a write of `kind`, goes into, moving its
// line's state on. A line is 16 pixels, a cache line of the frame: its state is one bit or two
// in a map small enough to stay in the cache, where one a pixel missed it nearly every time. The
// price is that a pixel may go to rewritten because another of its line was written (about one
// write in twenty of the sand's), which is always exact: rewritten points are shown last, in the
// frame's colour.
[[gnu::always_inline]] inline std::vector<Point16>* ListFor(ScreenState& s, size_t index,
                                                            uint32_t kind, uint32_t pixel) {
    uint64_t& word = s.lines[index >> (kLineShift + 5)];
    const unsigned shift = (unsigned)((index >> kLineShift) & 31) * 2;
    const uint64_t state = word >> shift & 3;
    if (kind == kPendingPlot) {
        // Over a line with under points only: each pixel of it is in one under group at most,
        // which the over layer covers.
        if ((state & kLineOver) != 0)
            return &s.damage.rewritten;
        word |= uint64_t{kLineOver} << shift;
        return &Group(s, pixel, PointLayer::Over);
    }
    // A second under point in a line could be a second colour for one pixel, unless the under
    // layer has one colour alone (a black field's restores): then it is at worst a duplicate.
    if (state != 0 && (state != kLineUnder || s.groupsOf[0] != 1 || pixel != s.soleUnderColour))
        return &s.damage.rewritten;
    word |= uint64_t{kLineUnder} << shift;
    return &Group(s, pixel, PointLayer::Under);
}

// Files a point in `list` (null: nowhere), counting it against the damage's limit.
[[gnu::always_inline]] inline void File(ScreenState& s, std::vector<Point16>* list, int16_t x,
                                        int16_t y) {
    if (list == nullptr)
        return;
    list->push_back({x, y});
    if (++s.points > s.pointLimit) [[unlikely]]
        CollapsePointDamage();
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
    // Far enough ahead for the lines to arrive in time, near enough not to crowd them out.
    constexpr size_t kAhead = 24;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const PendingPixel& a = queue[i + kAhead];
            const size_t at = (size_t)a.y * stride + (size_t)a.x;
            __builtin_prefetch(frame + at, 1);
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
        File(s, ListFor(s, index, kind, pixel), e.x, e.y);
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
    File(s, &s.damage.rewritten, (int16_t)x, (int16_t)y);
}

void StartCopies(HBITMAP bitmap, int dx, int dy) {
    FlushPendingPixels();
    ScreenState& s = Screen();
    s.copyBitmap = bitmap;
    s.copyDx = dx;
    s.copyDy = dy;
}

void ForgetColourGroups(ScreenState& s) {
    s.damage.groupCount = 0;
    s.groupsOf[0] = s.groupsOf[1] = 0;
    std::fill(std::begin(s.slots), std::end(s.slots), ScreenState::Slot{});
}

void ClearScreenDamage() {
    FlushPendingPixels();
    ScreenState& s = Screen();
    s.damage.Clear();
    // A state is set only for a point that was filed, so none is set without points.
    if (s.points != 0)
        std::fill(s.lines.begin(), s.lines.end(), 0);
    s.points = 0;
    s.wholeScreen = false;
    // Groups stay for the colours of the next Present, unless the layers filled up: then the
    // colours to come may be others.
    if (s.groupsOf[0] >= kMaxGroups[0] || s.groupsOf[1] >= kMaxGroups[1])
        ForgetColourGroups(s);
}

} // namespace platform
