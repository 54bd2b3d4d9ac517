// The screen's frame, its areas and its damage, the memory a display lends it, and what the
// window system reaches of it.
#include "platform/gdi/screen.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/rect_math.h"
#include "platform/kernel/large_blocks.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Past this many rects a list is cheaper to present as its bounding box.
constexpr size_t kMaxDamageRects = 1024;

// Points a screen DC at `frame`.
void BindToFrame(DeviceContextObject& dc, const FrameBuffer& frame) {
    dc.pixels = frame.pixels;
    dc.width = frame.width;
    dc.height = frame.height;
    dc.stride = frame.stride;
    dc.mono = false;
    // Runs after the size is set, because SetClip cuts to dc.width and dc.height. It starts from
    // requestedClip, not the clip already cut to the old frame, so a larger frame can bring back
    // area that was lost.
    SetClip(dc, dc.requestedClip);
}

} // namespace

void Screen::Init(int width, int height) {
    // Must come before ClearChanges below, which writes any queue it finds and would store old
    // coordinates into the new frame.
    pendingCount_ = 0; // whatever was queued belonged to the old screen
    width = std::max(width, 0);
    height = std::max(height, 0);
    const size_t count = (size_t)width * height;
    storage_.assign(count, 0);
    frame_.pixels = storage_.empty() ? nullptr : storage_.data();
    frame_.width = width;
    frame_.height = height;
    frame_.stride = width;
    // Rounds up to whole words, each covering 32 lines of 16 pixels: 640 x 480 is 307200 pixels,
    // so 600 words.
    lines_.assign((count + kLinePixels * 32 - 1) / (kLinePixels * 32), 0); // LineState
    ForgetColourGroups();
    ClearChanges();
    // At 640 x 480 the limit is 76800 points; the next one filed collapses the damage to the whole
    // screen.
    pointLimit_ = count / 4;
    BindScreenDCs();
}

void Screen::BindScreenDCs() {
    for (DeviceContextObject* dc : AllScreenDCs(objects_))
        BindToFrame(*dc, frame_);
}

void Screen::PresentTo(Display& display, ScreenWatcher* watcher) {
    // Queued pixels are not in damage_ yet, so testing it first could skip a Present that has
    // something to show.
    WriteQueue();
    if (damage_.Empty())
        return;
    if (display.WantsFrameLent())
        MoveInto(display.LendFrame(frame_.width, frame_.height));
    display.Present(frame_, damage_);
    if (watcher)
        watcher->Shown(frame_, &damage_, display.Now());
    // Comes last because the watcher is handed a pointer to this same damage.
    ClearChanges();
}

void Screen::MoveInto(uint32_t* lent) {
    WriteQueue();
    // A display that lends the same memory again already holds the frame, so there is nothing to
    // move.
    if (lent == nullptr || frame_.pixels == nullptr || frame_.pixels == lent)
        return;
    // A huge page at a time, each given back as soon as it is copied: the move never holds
    // two whole frames.
    const size_t count = (size_t)frame_.width * frame_.height;
    constexpr size_t kChunk = kHugePageBytes / sizeof(uint32_t);
    for (size_t at = 0; at < count; at += kChunk) {
        const size_t n = std::min(kChunk, count - at);
        std::copy_n(frame_.pixels + at, n, lent + at);
        DiscardLargeBlockPages(storage_.data(), storage_.capacity() * sizeof(uint32_t),
                               at * sizeof(uint32_t), n * sizeof(uint32_t));
    }
    frame_.pixels = lent;
    // Swapping with an empty vector releases the block, where clear() would keep its capacity. The
    // empty storage_ is also how ReturnLentFrame recognises a lent frame.
    PixelVector().swap(storage_);
    // Screen DCs cache the pixel pointer and would otherwise still draw into the released block.
    BindScreenDCs();
}

void Screen::ReturnLentFrame() {
    // Pixels without storage of our own mean the frame is lent. Init(0, 0) then drops the queue
    // unwritten and leaves screen DCs with null pixels and an empty clip.
    if (frame_.pixels != nullptr && storage_.empty())
        Init(0, 0);
}

void Screen::CollapsePoints() {
    damage_.Clear();
    damage_.rects.push_back(Whole());
    wholeScreen_ = true;
}

void Screen::MarkRect(const DamageRect& r) {
    if (RectEmpty(r) || wholeScreen_)
        return;
    WriteQueue();
    if (r.right - r.left == 1 && r.bottom - r.top == 1) {
        MarkPoint(r.left, r.top);
        return;
    }
    if (r.left <= 0 && r.top <= 0 && r.right >= frame_.width && r.bottom >= frame_.height) {
        CollapsePoints();
        return;
    }
    std::vector<DamageRect>& rects = damage_.rects;
    rects.push_back(r);
    // The 1025th rect triggers the merge, and the list starts again from a single box.
    if (rects.size() > kMaxDamageRects) {
        DamageRect box = rects.front();
        for (const DamageRect& x : rects) {
            box.left = std::min(box.left, x.left);
            box.top = std::min(box.top, x.top);
            box.right = std::max(box.right, x.right);
            box.bottom = std::max(box.bottom, x.bottom);
        }
        rects.assign(1, box);
    }
}

std::vector<uint32_t> Screen::CopyRect(const DamageRect& r) {
    if (RectEmpty(r))
        return {};
    const FrameBuffer& f = Frame();
    int w = r.right - r.left;
    std::vector<uint32_t> out((size_t)w * (r.bottom - r.top), 0);
    // The part off the screen keeps its zeros. With r from x = -2 to 3, `on` starts at 0, so each
    // row's three pixels land at offset 2.
    DamageRect on = IntersectRects(r, Whole());
    for (int y = on.top; y < on.bottom; ++y)
        std::memcpy(&out[(size_t)(y - r.top) * w + (on.left - r.left)],
                    &f.pixels[(size_t)y * f.stride + on.left],
                    sizeof(uint32_t) * (on.right - on.left));
    return out;
}

void Screen::PasteRect(const DamageRect& r, const std::vector<uint32_t>& pixels) {
    if (RectEmpty(r) || pixels.size() != (size_t)RectArea(r))
        return;
    FrameBuffer& f = Frame();
    int w = r.right - r.left;
    DamageRect on = IntersectRects(r, Whole());
    if (RectEmpty(on))
        return;
    for (int y = on.top; y < on.bottom; ++y)
        std::memcpy(&f.pixels[(size_t)y * f.stride + on.left],
                    &pixels[(size_t)(y - r.top) * w + (on.left - r.left)],
                    sizeof(uint32_t) * (on.right - on.left));
    // Marks only the visible part, since MarkRect expects a rect inside the screen.
    MarkRect(on);
}

void Screen::FillRect(const DamageRect& r, uint32_t rgb) {
    FrameBuffer& f = Frame();
    DamageRect on = IntersectRects(r, Whole());
    if (RectEmpty(on))
        return;
    for (int y = on.top; y < on.bottom; ++y)
        std::fill_n(&f.pixels[(size_t)y * f.stride + on.left], on.right - on.left, rgb);
    MarkRect(on);
}

// What the window system reaches of the current screen.

void InitScreen(int width, int height) {
    CurrentScreen().Init(width, height);
}

void ReturnLentScreen() {
    CurrentScreen().ReturnLentFrame();
}

FrameBuffer& ScreenFrame() {
    return CurrentScreen().Frame();
}

const Damage& ScreenDamage() {
    return CurrentScreen().Changes();
}

void ClearScreenDamage() {
    CurrentScreen().ClearChanges();
}

void PresentScreenTo(Display& display, ScreenWatcher* watcher) {
    CurrentScreen().PresentTo(display, watcher);
}

std::vector<uint32_t> CopyScreenRect(const DamageRect& r) {
    return CurrentScreen().CopyRect(r);
}

void PasteScreenRect(const DamageRect& r, const std::vector<uint32_t>& pixels) {
    CurrentScreen().PasteRect(r, pixels);
}

void ScreenRectChanged(const DamageRect& r) {
    Screen& s = CurrentScreen();
    s.MarkRect(IntersectRects(r, DamageRect{0, 0, s.Width(), s.Height()}));
}

void FillScreenRect(const DamageRect& r, uint32_t rgb) {
    CurrentScreen().FillRect(r, rgb);
}

void WriteQueuedScreenPixels() {
    // Called for its side effect: Frame() writes the queue before returning.
    CurrentScreen().Frame();
}

// Device contexts' surfaces.

void SetClip(DeviceContextObject& dc, const std::vector<DamageRect>& rects) {
    dc.clip = NormalizeClip(rects, DamageRect{0, 0, dc.width, dc.height});
    dc.singleClip = dc.clip.size() == 1;
    // With no rectangle or several, the box is empty and dc.clip holds the real clip.
    dc.clipBox = dc.singleClip ? dc.clip[0] : DamageRect{0, 0, 0, 0};
}

void BindSurface(DeviceContextObject& dc) {
    if (dc.screen) {
        BindToFrame(dc, CurrentScreen().Frame());
        return;
    }
    BitmapObject* bitmap = Lookup<BitmapObject>(dc.bitmap);
    // Without pixels the DC gets a zero-sized surface, so its clip is empty and drawing that
    // honours the clip never reaches the null pointer.
    if (bitmap == nullptr || bitmap->pixels.empty()) {
        dc.pixels = nullptr;
        dc.width = dc.height = dc.stride = 0;
        dc.mono = true;
        SetClip(dc, {});
        return;
    }
    // Points into the bitmap's own vector, so the DC must be bound again if that storage is ever
    // replaced.
    dc.pixels = bitmap->pixels.data();
    dc.width = bitmap->width;
    dc.height = bitmap->height;
    dc.stride = bitmap->width;
    dc.mono = bitmap->mono;
    // A bitmap starts with its whole area as clip; unlike the screen branch, requestedClip is not
    // applied here.
    SetClip(dc, {DamageRect{0, 0, bitmap->width, bitmap->height}});
}

} // namespace platform
