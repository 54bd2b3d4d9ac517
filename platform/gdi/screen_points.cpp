// Single pixels on the screen: the queue's pass that writes them and files them in the damage.
#include "platform/gdi/screen.h"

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

} // namespace

// The pass's steps, with the Screen's state at hand.
class QueuePass {
  public:
    static constexpr size_t kSlotMask = (size_t{1} << Screen::kSlotBits) - 1;

    static size_t SlotOf(uint32_t key) { return (key * 0x9E3779B1u) >> (32 - Screen::kSlotBits); }

    [[gnu::noinline]] static std::vector<Point16>&
    AddColourGroup(Screen& s, size_t slot, uint32_t colour, PointLayer layer) {
        Damage& d = s.damage_;
        if (s.groupsOf_[(int)layer] >= kMaxGroups[(int)layer])
            return d.rewritten;
        const size_t g = d.groupCount++;
        if (g == d.groups.size())
            d.groups.emplace_back();
        d.groups[g].colour = colour;
        d.groups[g].layer = layer;
        d.groups[g].points.clear();
        if (layer == PointLayer::Under && s.groupsOf_[0] == 0)
            s.soleUnderColour_ = colour;
        ++s.groupsOf_[(int)layer];
        s.slots_[slot] = {GroupKey(colour, layer), (uint32_t)g};
        return d.groups[g].points;
    }

    // The group of `colour` in `layer`: a hash table holds every group, at most a quarter full.
    [[gnu::always_inline]] static std::vector<Point16>& Group(Screen& s, uint32_t colour,
                                                              PointLayer layer) {
        const uint32_t key = GroupKey(colour, layer);
        size_t slot = SlotOf(key);
        while (s.slots_[slot].key != key) {
            if (s.slots_[slot].key == 0) [[unlikely]]
                return AddColourGroup(s, slot, colour, layer);
            slot = (slot + 1) & kSlotMask;
        }
        return s.damage_.groups[s.slots_[slot].group].points;
    }

    // The list pixel `index`, just written with `pixel` by a write of `kind`, goes into, moving
    // its line's state on. A line is 16 pixels, a cache line of the frame: its state is one bit
    // or two in a map small enough to stay in the cache. The price is that a pixel may go to
    // rewritten because another of its line was written, which is always exact: rewritten
    // points are shown last, in the frame's colour.
    [[gnu::always_inline]] static std::vector<Point16>* ListFor(Screen& s, size_t index,
                                                                uint32_t kind, uint32_t pixel) {
        uint64_t& word = s.lines_[index >> (kLineShift + 5)];
        const unsigned shift = (unsigned)((index >> kLineShift) & 31) * 2;
        const uint64_t state = word >> shift & 3;
        if (kind == Screen::kPendingPlot) {
            // Over a line with under points only: each pixel of it is in one under group at
            // most, which the over layer covers.
            if ((state & kLineOver) != 0)
                return &s.damage_.rewritten;
            word |= uint64_t{kLineOver} << shift;
            return &Group(s, pixel, PointLayer::Over);
        }
        // A second under point in a line could be a second colour for one pixel, unless the
        // under layer has one colour alone (a black field's restores): then it is at worst a
        // duplicate.
        if (state != 0 &&
            (state != kLineUnder || s.groupsOf_[0] != 1 || pixel != s.soleUnderColour_))
            return &s.damage_.rewritten;
        word |= uint64_t{kLineUnder} << shift;
        return &Group(s, pixel, PointLayer::Under);
    }

    // Files a point in `list` (null: nowhere), counting it against the damage's limits.
    [[gnu::always_inline]] static void File(Screen& s, std::vector<Point16>* list, int16_t x,
                                            int16_t y) {
        if (list == nullptr)
            return;
        list->push_back({x, y});
        if (++s.points_ > s.pointLimit_ || s.damage_.rewritten.size() > kMaxRewrittenPoints)
            [[unlikely]]
            s.CollapsePoints();
    }
};

void Screen::WritePending() {
    const size_t n = pendingCount_;
    pendingCount_ = 0;
    uint32_t* frame = frame_.pixels;
    const size_t stride = (size_t)frame_.stride;
    const uint32_t* source = nullptr;
    size_t sourceStride = 0;
    if (const BitmapObject* b = LookupUnflushed<BitmapObject>(objects_, copyBitmap_)) {
        source = b->pixels.data();
        sourceStride = (size_t)b->width;
    }
    const int dx = copyDx_, dy = copyDy_;
    const PendingPixel* queue = pending_;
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
        if (wholeScreen_)
            continue;
        QueuePass::File(*this, QueuePass::ListFor(*this, index, kind, pixel), e.x, e.y);
    }
}

void Screen::MarkPoint(int x, int y) {
    if (wholeScreen_)
        return;
    QueuePass::File(*this, &damage_.rewritten, (int16_t)x, (int16_t)y);
}

void Screen::StartCopies(HBITMAP bitmap, int dx, int dy) {
    WriteQueue();
    copyBitmap_ = bitmap;
    copyDx_ = dx;
    copyDy_ = dy;
}

void Screen::ForgetColourGroups() {
    damage_.groupCount = 0;
    groupsOf_[0] = groupsOf_[1] = 0;
    std::fill(std::begin(slots_), std::end(slots_), Slot{});
}

void Screen::ClearChanges() {
    WriteQueue();
    damage_.Clear();
    // A state is set only for a point that was filed, so none is set without points.
    if (points_ != 0)
        std::fill(lines_.begin(), lines_.end(), 0);
    points_ = 0;
    wholeScreen_ = false;
    // Groups stay for the colours of the next Present, unless the layers filled up: then the
    // colours to come may be others.
    if (groupsOf_[0] >= kMaxGroups[0] || groupsOf_[1] >= kMaxGroups[1])
        ForgetColourGroups();
}

} // namespace platform
