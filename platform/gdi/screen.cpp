// The screen's frame buffer and damage, and the window system's direct access to its pixels.
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/rect_math.h"
#include "platform/gdi/screen_state.h"
#include "platform/kernel/large_blocks.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Past this many rects a list is cheaper to present as its bounding box.
constexpr size_t kMaxDamageRects = 1024;

DamageRect FullScreen() {
    return DamageRect{0, 0, Screen().frame.width, Screen().frame.height};
}

bool CoversScreen(const DamageRect& r) {
    return r.left <= 0 && r.top <= 0 && r.right >= Screen().frame.width &&
           r.bottom >= Screen().frame.height;
}

} // namespace

void InitScreen(int width, int height) {
    ScreenState& s = Screen();
    // Has to precede ClearScreenDamage, which flushes: old coordinates would otherwise be written
    // into the new frame.
    s.pendingCount = 0; // whatever was queued belonged to the old screen
    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t count = (size_t)width * height;
    s.storage.assign(count, 0);
    s.frame.pixels = s.storage.empty() ? nullptr : s.storage.data();
    s.frame.width = width;
    s.frame.height = height;
    s.frame.stride = width;
    // Two bits per line of 16 pixels puts 512 pixels in a word, rounded up: 640 x 480 = 307200
    // pixels take 600 words.
    s.lines.assign((count + kLinePixels * 32 - 1) / (kLinePixels * 32), 0); // LineState
    // ClearScreenDamage keeps the colour groups unless a layer is full, so a new screen has to
    // drop them explicitly.
    ForgetColourGroups(s);
    ClearScreenDamage();
    s.pointLimit = count / 4;
    // Each screen DC holds a raw pointer to the frame and a clip cut to its size; both are stale
    // once the storage changes.
    for (DeviceContextObject* dc : AllScreenDCs())
        BindSurface(*dc);
}

// Moves the picture into memory the caller owns, which must hold width * height pixels and outlive
// its use as the frame. Queued pixels are written first so that the copy includes them.
void MoveScreenInto(uint32_t* lent) {
    FlushPendingPixels();
    ScreenState& s = Screen();
    if (lent == nullptr || s.frame.pixels == nullptr || s.frame.pixels == lent)
        return;
    // A huge page at a time, each given back as soon as it is copied: the move never holds
    // two whole frames.
    const size_t count = (size_t)s.frame.width * s.frame.height;
    constexpr size_t kChunk = kHugePageBytes / sizeof(uint32_t);
    for (size_t at = 0; at < count; at += kChunk) {
        const size_t n = std::min(kChunk, count - at);
        std::copy_n(s.frame.pixels + at, n, lent + at);
        DiscardLargeBlockPages(s.storage.data(), s.storage.capacity() * sizeof(uint32_t),
                               at * sizeof(uint32_t), n * sizeof(uint32_t));
    }
    s.frame.pixels = lent;
    // Swapping with an empty vector releases the block, where clear() would keep its capacity. An
    // empty storage beside a non-null frame pointer is also how ReturnLentScreen recognises a lent
    // frame.
    PixelVector().swap(s.storage);
    for (DeviceContextObject* dc : AllScreenDCs())
        BindSurface(*dc);
}

// Lets go of the lent memory without freeing it: InitScreen(0, 0) nulls the frame pointer and
// rebinds the screen DCs, leaving them an empty clip. A screen that still owns its storage is left
// alone.
void ReturnLentScreen() {
    ScreenState& s = Screen();
    if (s.frame.pixels != nullptr && s.storage.empty())
        InitScreen(0, 0);
}

// The flush covers only pixels queued before the call; through a kept reference, later ones do not
// show until the queue is next written.
FrameBuffer& ScreenFrame() {
    FlushPendingPixels();
    return Screen().frame;
}

Damage& ScreenDamage() {
    FlushPendingPixels();
    return Screen().damage;
}

// Once wholeScreen is set, points and rects go unrecorded until ClearScreenDamage resets it.
// s.points keeps its count, because a nonzero count is what tells ClearScreenDamage to wipe the
// line states.
void CollapsePointDamage() {
    ScreenState& s = Screen();
    Damage& d = s.damage;
    d.Clear();
    d.rects.push_back(FullScreen());
    s.wholeScreen = true;
}

void MarkRect(const DamageRect& r) {
    if (RectEmpty(r))
        return;
    ScreenState& s = Screen();
    Damage& d = s.damage;
    if (s.wholeScreen)
        return;
    FlushPendingPixels();
    // A single pixel goes to the rewritten points, so it counts towards pointLimit and not towards
    // the rect list.
    if (r.right - r.left == 1 && r.bottom - r.top == 1) {
        MarkPoint(r.left, r.top);
        return;
    }
    if (CoversScreen(r)) {
        CollapsePointDamage();
        return;
    }
    d.rects.push_back(r);
    // The 1025th rect folds the list into one box, which may take in unchanged pixels: {0,0,2,2}
    // and {10,5,12,9} become {0,0,12,9}.
    if (d.rects.size() > kMaxDamageRects) {
        DamageRect box = d.rects.front();
        for (const DamageRect& x : d.rects) {
            box.left = std::min(box.left, x.left);
            box.top = std::min(box.top, x.top);
            box.right = std::max(box.right, x.right);
            box.bottom = std::max(box.bottom, x.bottom);
        }
        d.rects.assign(1, box);
    }
}

// The result has the full size of r, with 0 for pixels off the screen, so PasteScreenRect accepts
// it with the same r. For r = {-3,0,5,2} rows are 8 wide, and screen column 0 lands at index 3 of
// each.
std::vector<uint32_t> CopyScreenRect(const DamageRect& r) {
    if (RectEmpty(r))
        return {};
    FlushPendingPixels();
    const FrameBuffer& f = Screen().frame;
    int w = r.right - r.left;
    std::vector<uint32_t> out((size_t)w * (r.bottom - r.top), 0);
    DamageRect on = IntersectRects(r, FullScreen());
    for (int y = on.top; y < on.bottom; ++y)
        std::memcpy(&out[(size_t)(y - r.top) * w + (on.left - r.left)],
                    &f.pixels[(size_t)y * f.stride + on.left],
                    sizeof(uint32_t) * (on.right - on.left));
    return out;
}

// pixels must be laid out for the whole of r, including any part off the screen; a size that
// differs from r's area leaves the screen untouched.
void PasteScreenRect(const DamageRect& r, const std::vector<uint32_t>& pixels) {
    if (RectEmpty(r) || pixels.size() != (size_t)RectArea(r))
        return;
    FlushPendingPixels();
    FrameBuffer& f = Screen().frame;
    int w = r.right - r.left;
    DamageRect on = IntersectRects(r, FullScreen());
    if (RectEmpty(on))
        return;
    for (int y = on.top; y < on.bottom; ++y)
        std::memcpy(&f.pixels[(size_t)y * f.stride + on.left],
                    &pixels[(size_t)(y - r.top) * w + (on.left - r.left)],
                    sizeof(uint32_t) * (on.right - on.left));
    MarkRect(on);
}

void ScreenRectChanged(const DamageRect& r) {
    FlushPendingPixels();
    // MarkRect does not clip, so the area is cut to the screen here.
    MarkRect(IntersectRects(r, FullScreen()));
}

// Writes straight to the frame, past any DC's clip, and stores rgb unmasked.
void FillScreenRect(const DamageRect& r, uint32_t rgb) {
    FlushPendingPixels();
    FrameBuffer& f = Screen().frame;
    DamageRect on = IntersectRects(r, FullScreen());
    if (RectEmpty(on))
        return;
    for (int y = on.top; y < on.bottom; ++y)
        std::fill_n(&f.pixels[(size_t)y * f.stride + on.left], on.right - on.left, rgb);
    MarkRect(on);
}

// clipBox means something only while singleClip is true; with no rectangles or several it is
// empty, and dc.clip holds the real area.
void SetClip(DeviceContextObject& dc, const std::vector<DamageRect>& rects) {
    dc.clip = NormalizeClip(rects, DamageRect{0, 0, dc.width, dc.height});
    dc.singleClip = dc.clip.size() == 1;
    dc.clipBox = dc.singleClip ? dc.clip[0] : DamageRect{0, 0, 0, 0};
}

void BindSurface(DeviceContextObject& dc) {
    if (dc.screen) {
        const FrameBuffer& f = Screen().frame;
        dc.pixels = f.pixels;
        dc.width = f.width;
        dc.height = f.height;
        dc.stride = f.stride;
        dc.mono = false;
        // requestedClip is kept apart from the computed clip, so binding again after a size change
        // starts from the full request and not from an area already cut down.
        SetClip(dc, dc.requestedClip);
        return;
    }
    // The DC borrows the bitmap's pixel pointer and size, so it has to be bound again if either
    // changes.
    BitmapObject* bitmap = Lookup<BitmapObject>(dc.bitmap);
    if (bitmap == nullptr || bitmap->pixels.empty()) {
        dc.pixels = nullptr;
        dc.width = dc.height = dc.stride = 0;
        dc.mono = true;
        // With an empty clip no pixel passes the clip test, so the null pointer is not reached by
        // clipped drawing.
        SetClip(dc, {});
        return;
    }
    dc.pixels = bitmap->pixels.data();
    dc.width = bitmap->width;
    dc.height = bitmap->height;
    dc.stride = bitmap->width;
    dc.mono = bitmap->mono;
    SetClip(dc, {DamageRect{0, 0, bitmap->width, bitmap->height}});
}

} // namespace platform
