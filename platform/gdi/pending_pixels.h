// Single pixels drawn on the screen wait in a short queue and are written in one pass before
// anything else reads or draws on any surface.
//
// The sand restores and plots thousands of pixels a tick scattered over megabytes of screen
// (restoring from a snapshot as large), so nearly every access misses the cache. A restore read
// from the snapshot on the spot stalled until memory answered. From the queue, the pass asks
// for the lines a few dozen pixels ahead and the waits overlap. The order of the writes is kept,
// so the screen ends exactly as if each pixel had been stored at once.
//
// Every GDI call that looks up an object writes the queue first (Lookup does it), as do the
// screen's own accessors; only the single-pixel paths look their DC up with Peek, and they queue
// on the screen or write the queue out before touching a bitmap.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct PendingPixel {
    uint32_t index; // y * stride + x on the screen; kFromSource set: value is a source index
    uint32_t value; // the pixel, 0x00RRGGBB, or the index of the pixel in gPendingSource
};

constexpr uint32_t kFromSource = 0x80000000u;

// Small enough to stay in the cache while it fills.
constexpr size_t kMaxPendingPixels = 4096;

extern std::vector<PendingPixel> gPendingPixels;
// The bitmap the queued copies read from: one at a time, so a copy from another one writes the
// queue first.
extern const uint32_t* gPendingSource;

// Writes the queued pixels to the screen, in order, recording each as damage, and empties the
// queue. Out of line, so that the single-pixel paths stay small; it is the sand's main drawing
// pass, so not marked cold.
[[gnu::noinline]] void WritePendingPixels();

inline void FlushPendingPixels() {
    if (!gPendingPixels.empty()) [[unlikely]]
        WritePendingPixels();
}

// Queues `pixel` for screen index `index` (already clipped).
[[gnu::always_inline]] inline void DeferPixel(uint32_t index, uint32_t pixel) {
    gPendingPixels.push_back({index, pixel});
    if (gPendingPixels.size() >= kMaxPendingPixels) [[unlikely]]
        WritePendingPixels();
}

// Queues a copy of pixel `from` of bitmap pixels `source` to screen index `index`.
[[gnu::always_inline]] inline void DeferCopy(uint32_t index, const uint32_t* source,
                                             uint32_t from) {
    if (source != gPendingSource) {
        FlushPendingPixels();
        gPendingSource = source;
    }
    gPendingPixels.push_back({index | kFromSource, from});
    if (gPendingPixels.size() >= kMaxPendingPixels) [[unlikely]]
        WritePendingPixels();
}

// Forgets the queue without writing it (the screen is going away).
void DropPendingPixels();

} // namespace platform
