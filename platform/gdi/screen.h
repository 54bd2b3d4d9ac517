// The screen: its frame, the single pixels queued for it, what changed since the last Present,
// and the memory a display may lend it. The Screen alone writes its queue, and every read of it
// (the frame, the damage, an area, a Present) writes the queue first, so the screen is always
// seen as if each pixel had been stored at once, in order.
//
// Single pixels wait in a short queue; one pass (Screen::WriteQueue) writes them to the frame
// and files each in the damage list it is sent from: a list of points per colour and layer. A
// map of two bits per line of 16 pixels (LineState) says what the damage may hold for the line
// already, so that a pixel written twice stays exact.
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

class Screen {
  public:
    // Queued copies find their bitmaps in `objects`, the table of the same platform.
    explicit Screen(GdiTable& objects) : objects_(objects) {}
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // A new all-black frame of width x height (stride == width) with no damage, in the
    // program's own memory; screen DCs are bound to it.
    void Init(int width, int height);
    int Width() const { return frame_.width; }
    int Height() const { return frame_.height; }

    // The frame with every queued pixel written. A caller that writes it tells the Screen
    // what it changed (MarkRect, MarkPoint).
    FrameBuffer& Frame() {
        WriteQueue();
        return frame_;
    }
    // What changed since the last Present, queued pixels included (see Damage).
    const Damage& Changes() {
        WriteQueue();
        return damage_;
    }
    // Forgets the damage (once shown), keeping its storage.
    void ClearChanges();

    // Single pixels, on the screen and already clipped: queued, and written by the next read.
    [[gnu::always_inline]] void Plot(int x, int y, uint32_t pixel) { // SetPixel
        Queue(x, y, pixel | kPendingPlot << 24);
    }
    [[gnu::always_inline]] void Fill(int x, int y, uint32_t pixel) { // a one-pixel fill
        Queue(x, y, pixel | kPendingFill << 24);
    }
    // Pixel (x, y) copied from pixel (sx, sy) of `bitmap` (colour, on the bitmap).
    [[gnu::always_inline]] void Copy(int x, int y, HBITMAP bitmap, int sx, int sy) {
        if (copyBitmap_ != bitmap || copyDx_ != x - sx || copyDy_ != y - sy) [[unlikely]]
            StartCopies(bitmap, x - sx, y - sy);
        Queue(x, y, kPendingCopy << 24);
    }
    // Writes the queue before a bitmap a queued copy may read changes or goes.
    void BitmapChanging() { WriteQueue(); }

    // Pixel (x, y), written to the frame by the caller by a path that records no layer
    // (one-pixel raster operations, shapes): shown in the frame's colour.
    void MarkPoint(int x, int y);
    // A changed area (inside the screen). A single pixel is recorded as a point; the whole
    // screen replaces everything recorded so far; a long list of rects is merged into its
    // bounds.
    void MarkRect(const DamageRect& r);

    // The pixels of r, row by row (0 outside the screen); empty for an empty r.
    std::vector<uint32_t> CopyRect(const DamageRect& r);
    // Puts back what CopyRect(r) returned (nothing when the size does not match) and marks it.
    void PasteRect(const DamageRect& r, const std::vector<uint32_t>& pixels);
    // Fills r (clipped to the screen) with a 0x00RRGGBB colour and marks it.
    void FillRect(const DamageRect& r, uint32_t rgb);

    // Shows what changed on `display` and forgets it. First, when the display asks for it,
    // the frame moves into memory the display lends, so that the display never keeps a
    // pointer to memory the move replaced. Then `watcher`, if any, sees what was shown.
    void PresentTo(Display& display, ScreenWatcher* watcher = nullptr);
    // Moves the frame, its pixels and its damage, into `lent`: Width() x Height() pixels of
    // a display's own that it shows areas of with no copy (null: the frame stays where it is).
    void MoveInto(uint32_t* lent);
    // Gives up a frame a display lent (the screen becomes empty) before the display can go.
    void ReturnLentFrame();

  private:
    friend class QueuePass; // screen_points.cpp

    // A queued pixel: value is the 0x00RRGGBB pixel with its kind in the top byte.
    struct PendingPixel {
        int16_t x, y;
        uint32_t value;
    };
    enum PendingKind : uint32_t {
        kPendingPlot = 0, // over layer
        kPendingFill = 1, // under layer
        kPendingCopy = 2, // from copyBitmap_, (copyDx_, copyDy_) above-left: under layer
    };
    // Small enough to stay in the cache, long enough to hide memory's latency.
    static constexpr size_t kMaxPending = 1024;

    [[gnu::always_inline]] void Queue(int x, int y, uint32_t value) {
        pending_[pendingCount_++] = {(int16_t)x, (int16_t)y, value};
        if (pendingCount_ == kMaxPending) [[unlikely]]
            WritePending();
    }
    void WriteQueue() {
        if (pendingCount_ != 0) [[unlikely]]
            WritePending();
    }
    // The pass: out of line, so that the single-pixel paths stay small; it is the sand's main
    // drawing pass, so not marked cold.
    [[gnu::noinline]] void WritePending();
    // Copies from now on come from `bitmap`, each pixel from the one (dx, dy) above-left of
    // it: writes the queue of copies from another bitmap or offset first.
    [[gnu::noinline]] void StartCopies(HBITMAP bitmap, int dx, int dy);
    [[gnu::cold]] void CollapsePoints();
    // Empties damage_.groups and its table (a new screen, or too many colours).
    void ForgetColourGroups();
    DamageRect Whole() const { return DamageRect{0, 0, frame_.width, frame_.height}; }
    void BindScreenDCs();

    GdiTable& objects_;
    PixelVector storage_; // the frame when it is the program's own memory
    FrameBuffer frame_;
    Damage damage_;
    std::vector<uint64_t> lines_; // LineState, 32 lines a word
    size_t points_ = 0;           // points filed since the last Present (collapsed or not)
    size_t pointLimit_ = 0;       // more points than this (or kMaxRewrittenPoints rewritten ones)
                                  // become one full-screen rect
    bool wholeScreen_ = false;    // the damage is the whole screen: points need no recording
    // Colour and layer -> group in damage_.groups, open addressing; the groups of each layer.
    struct Slot {
        uint32_t key = 0; // colour | layer << 24 | 1 << 31; 0 for an empty slot
        uint32_t group = 0;
    };
    static constexpr int kSlotBits = 11;
    Slot slots_[1 << kSlotBits];
    size_t groupsOf_[2] = {0, 0};
    uint32_t soleUnderColour_ = 0; // the colour of the first under group
    // The bitmap queued copies come from (0: none), found by handle when the queue is written.
    HBITMAP copyBitmap_ = 0;
    int copyDx_ = 0, copyDy_ = 0;
    size_t pendingCount_ = 0;
    PendingPixel pending_[kMaxPending];
};

// The current platform's screen; inline, so the hot paths inline their access.
inline Screen& CurrentScreen() {
    Screen* screen = Platform::CurrentScreen();
    if (!screen) [[unlikely]]
        NoCurrentPlatform();
    return *screen;
}

// What a drawing call on `dc` changed: damage when it is the screen.
inline void MarkDrawn(const DeviceContextObject& dc, const DamageRect& r) {
    if (dc.screen)
        CurrentScreen().MarkRect(r);
}

// Points the DC at what it draws on (the screen, or the bitmap selected into it) and recomputes
// its clip from that.
void BindSurface(DeviceContextObject& dc);

// Sets dc.clip from `rects` (device coordinates), cut to the surface, overlaps removed.
void SetClip(DeviceContextObject& dc, const std::vector<DamageRect>& rects);

} // namespace platform
