// The screen's picture and its damage, as GDI's drawing code sees them.
//
// Single pixels are the sand's traffic: tens of thousands a tick, scattered over megabytes of
// screen, in a few colours. A store to the frame at once waited for memory on nearly every one
// (the stores of the calls around it filled the store queue behind it), so a pixel waits in a
// short queue, and one pass writes the queue to the frame with the lines asked for a few dozen
// pixels ahead, and at the same time files each pixel in the damage list it is sent from: a
// list of points per colour and layer (a copy from a bitmap by the colour it copied). Nothing
// walks the pixels again before they go out. The order of the writes is kept, so the frame ends
// exactly as if each pixel had been stored at once; a map of two bits per line of 16 pixels
// (LineState) says what the damage may hold for the line already, so that a pixel written twice
// stays exact.
//
// Every GDI call that looks an object up writes the queue first (Lookup does it), as do the
// screen's own accessors; only the single-pixel paths look their DC up with Peek.
#pragma once

#include "platform/display/display.h"
#include "platform/gdi/gdi_objects.h"

#include <cstdint>
#include <vector>

namespace platform {

// What the damage holds for the points of one line of the frame (kLinePixels pixels in memory
// order) since the last Present: bits that only ever get set until the next Present.
enum LineState : unsigned {
    kLineUnder = 1, // points of the line are in under-layer groups: a pixel in one at most
    kLineOver = 2,  // points of the line may be in over-layer groups too: a pixel in one at most
};
constexpr unsigned kLineShift = 4;
constexpr size_t kLinePixels = size_t{1} << kLineShift;

// A queued pixel: value is the 0x00RRGGBB pixel with its kind in the top byte.
struct PendingPixel {
    int16_t x, y;
    uint32_t value;
};
enum PendingKind : uint32_t {
    kPendingPlot = 0, // SetPixel: over layer
    kPendingFill = 1, // a one-pixel fill: under layer
    kPendingCopy = 2, // from copyBitmap, (copyDx, copyDy) above-left: under layer
};

// Small enough to stay in the cache, long enough to hide memory's latency.
constexpr size_t kMaxPendingPixels = 1024;

struct ScreenState {
    PixelVector storage;
    FrameBuffer frame;
    Damage damage;
    std::vector<uint64_t> lines; // LineState, 32 lines a word
    size_t points = 0;           // points filed since the last Present (collapsed or not)
    size_t pointLimit = 0;       // more points than this become one full-screen rect
    bool wholeScreen = false;    // the damage is the whole screen: points need no recording
    // Colour and layer -> group in damage.groups, open addressing; the groups of each layer.
    struct Slot {
        uint32_t key = 0; // colour | layer << 24 | 1 << 31; 0 for an empty slot
        uint32_t group = 0;
    };
    static constexpr int kSlotBits = 11;
    Slot slots[1 << kSlotBits];
    size_t groupsOf[2] = {0, 0};
    uint32_t soleUnderColour = 0; // the colour of the first under group
    // The bitmap queued copies come from (0: none), found by handle when the queue is written;
    // drawing on it or deleting it writes the queue first.
    HBITMAP copyBitmap = 0;
    int copyDx = 0, copyDy = 0;
    size_t pendingCount = 0;
    PendingPixel pending[kMaxPendingPixels];
};

// The current platform's screen; inline, so the hot paths inline their access.
inline ScreenState& Screen() {
    ScreenState* screen = Platform::CurrentScreen();
    if (!screen) [[unlikely]]
        NoCurrentPlatform();
    return *screen;
}

// Writes the queue to the frame and files its pixels in the damage. Out of line, so that the
// single-pixel paths stay small; it is the sand's main drawing pass, so not marked cold.
[[gnu::noinline]] void WritePendingPixels();

// Copies from now on come from `bitmap`, each screen pixel from the one (dx, dy) above-left of
// it: writes the queue of copies from another bitmap or offset first.
[[gnu::noinline]] void StartCopies(HBITMAP bitmap, int dx, int dy);

[[gnu::cold]] void CollapsePointDamage();

// Empties damage.groups and its table (a new screen, or too many colours).
void ForgetColourGroups(ScreenState& s);

[[gnu::always_inline]] inline void QueueScreenPixel(int x, int y, uint32_t value) {
    ScreenState& s = Screen();
    s.pending[s.pendingCount++] = {(int16_t)x, (int16_t)y, value};
    if (s.pendingCount == kMaxPendingPixels) [[unlikely]]
        WritePendingPixels();
}

// Pixel (x, y) of the screen (on it, already clipped) set by SetPixel.
[[gnu::always_inline]] inline void PlotScreenPixel(int x, int y, uint32_t pixel) {
    QueueScreenPixel(x, y, pixel | kPendingPlot << 24);
}

// Pixel (x, y) of the screen filled by a one-pixel fill.
[[gnu::always_inline]] inline void FillScreenPixel(int x, int y, uint32_t pixel) {
    QueueScreenPixel(x, y, pixel | kPendingFill << 24);
}

// Pixel (x, y) of the screen copied from pixel (sx, sy) of `bitmap` (colour, on the bitmap).
[[gnu::always_inline]] inline void CopyScreenPixel(int x, int y, HBITMAP bitmap, int sx, int sy) {
    ScreenState& s = Screen();
    if (s.copyBitmap != bitmap || s.copyDx != x - sx || s.copyDy != y - sy) [[unlikely]]
        StartCopies(bitmap, x - sx, y - sy);
    QueueScreenPixel(x, y, kPendingCopy << 24);
}

// A pixel the caller wrote to the frame itself (after writing the queue), by a path that
// records no layer (one-pixel raster operations, shapes): shown in the frame's colour.
void MarkPoint(int x, int y);

// A changed area (already inside the screen). A single pixel is recorded as a point; the whole
// screen replaces everything recorded so far; a long list of rects is merged into its bounds.
void MarkRect(const DamageRect& r);

// What a drawing call on `dc` changed: damage when it is the screen.
inline void MarkDrawn(const DeviceContextObject& dc, const DamageRect& r) {
    if (dc.screen)
        MarkRect(r);
}

// Points the DC at what it draws on (the screen, or the bitmap selected into it) and recomputes
// its clip from that.
void BindSurface(DeviceContextObject& dc);

// Sets dc.clip from `rects` (device coordinates), cut to the surface, overlaps removed.
void SetClip(DeviceContextObject& dc, const std::vector<DamageRect>& rects);

} // namespace platform
