// Invalid regions, WM_PAINT, window device contexts and the upkeep of the screen.
#include "platform/gdi/gdi_internal.h"
#include "platform/kernel/faults.h"
#include "platform/user/user_state.h"

#include <win16/gdi.h>

#include <algorithm>

namespace platform::user {
namespace {

// Tracks what each window still has to repaint, hands out the device contexts used for it and
// keeps the screen picture in step. Invalidation gathers client-relative areas in a window's
// update region, and BeginPaint turns them into a DC clipped to just those areas. DCs are entered
// in the shared table S().dcs, from which origin and clip can be worked out afresh when windows
// move. Sending a message can destroy the window, so code that sends one holds a WindowRef and
// asks it again afterwards.
DamageRect ToDamage(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// The area the DC may draw on now, in screen coordinates. A window that is gone gives an empty
// region.
Region ClipOf(const DCEntry& e) {
    if (e.kind == DCKind::Screen)
        return {ScreenRect()};
    Window* w = Find(e.hwnd);
    if (!w)
        return {};
    if (e.kind == DCKind::Window)
        return VisibleWindowRegion(*w);
    Region clip = VisibleClientRegion(*w);
    // paintClip was fixed in screen coordinates when the DC was made, while the visible region is
    // worked out anew, so a paint DC never reaches past the area it was opened for.
    if (e.kind == DCKind::Paint)
        clip = IntersectRegions(clip, e.paintClip);
    return clip;
}

// The screen point of the DC's (0,0): the window's corner for a window DC, the client area's for
// client and paint DCs. It stays (0,0) for the whole screen or a window that is gone.
void OriginOf(const DCEntry& e, int* x, int* y) {
    *x = *y = 0;
    Window* w = Find(e.hwnd);
    if (!w || e.kind == DCKind::Screen)
        return;
    DamageRect r = e.kind == DCKind::Window ? WindowScreenRect(*w) : ClientScreenRect(*w);
    *x = r.left;
    *y = r.top;
}

HDC MakeDC(HWND hwnd, DCKind kind, const Region& paintClip = {}) {
    DCEntry e{hwnd, kind, paintClip};
    int x, y;
    OriginOf(e, &x, &y);
    HDC dc = platform::CreateScreenDC(x, y, ClipOf(e));
    // Only a DC that was made is entered, so the table never holds handle 0.
    if (dc)
        S().dcs[dc] = e;
    S().screenIsDesktop = false; // the DC may draw on it
    return dc;
}

// Sends WM_ERASEBKGND ahead of WM_PAINT with a short-lived DC. The update region is left as it is,
// so the window still gets its WM_PAINT.
void EraseNow(HWND hwnd) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w || !w->updateErase || RegionEmpty(w->update))
        return;
    DamageRect c = ClientScreenRect(*w);
    // Cleared before the send, so that a handler asking for the update rectangle does not start a
    // second erase.
    w->updateErase = false;
    HDC dc = MakeDC(hwnd, DCKind::Paint, OffsetRegion(w->update, c.left, c.top));
    if (!dc)
        return;
    LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, dc, 0);
    // The handler may have destroyed the window. A result of 0 means it did not erase; that is
    // remembered for BeginPaint to report in fErase.
    if ((w = self.Get()))
        w->eraseRefused = erased == 0;
    S().dcs.erase(dc);
    platform::DeleteScreenDC(dc);
}

void FillRegion(const Region& region, uint32_t rgb) {
    for (const DamageRect& r : region)
        platform::FillScreenRect(r, rgb);
}

bool Below(const Window& a, const Window& b) {
    std::vector<Window*> order = PaintOrder();
    auto ia = std::find(order.begin(), order.end(), &a);
    auto ib = std::find(order.begin(), order.end(), &b);
    return ia < ib;
}

} // namespace

// Takes screen coordinates, keeps what falls in the client area and stores it client-relative.
// With the client area at (100,50), the area (120,60)-(140,70) is added as (20,10)-(40,20).
void InvalidateWindowArea(Window& w, const Region& screenArea, bool erase) {
    DamageRect c = ClientScreenRect(w);
    Region part = IntersectRegion(screenArea, c);
    if (RegionEmpty(part))
        return;
    // It repaints there beneath any saved bits, which then hold what it showed before.
    DiscardSaveBitsUnder(w, part);
    AddRegion(w.update, OffsetRegion(part, -c.left, -c.top));
    // Only ever set here: a later call without erase does not take back an erase already asked
    // for.
    if (erase)
        w.updateErase = true;
    // A transparent window over what repaints here shows it, so it repaints after it.
    auto overlay = [&](HWND h) {
        Window* t = Find(h);
        if (t && t != &w && (t->style & WS_VISIBLE) && (t->exStyle & WS_EX_TRANSPARENT))
            InvalidateWindowArea(*t, part, false);
    };
    // The recursion ends because each step goes down to a child or to a sibling earlier in the
    // list.
    for (HWND h : w.children)
        overlay(h);
    if (Window* p = Find(w.parent))
        for (HWND h : p->children) {
            // Siblings are over the window only if they come before it in the list.
            if (h == w.handle)
                break;
            overlay(h);
        }
}

// Whatever shows in `area` now repaints: windows get it added to their update region (and
// their frames redrawn), and the desktop's own picture comes back where no window is.
void ExposeArea(const Region& area, HWND) {
    if (RegionEmpty(area))
        return;
    // Starts as the whole area and loses the rectangle of each visible top-level window; what
    // remains is bare desktop.
    Region desktop = area;
    for (Window* w : PaintOrder()) {
        if (!VisibleChain(*w))
            continue;
        Region shown = IntersectRegions(VisibleClientRegion(*w), area);
        if (!RegionEmpty(shown))
            InvalidateWindowArea(*w, shown, true);
        // What shows of the window outside its client area. Touching any of it marks the whole
        // frame for WM_NCPAINT, since no partial frame region is kept.
        Region frame =
            SubtractRect(IntersectRegions(VisibleWindowRegion(*w), area), ClientScreenRect(*w));
        if (!RegionEmpty(frame))
            w->frameDirty = true;
        if (!w->parent)
            desktop = SubtractRect(desktop, WindowScreenRect(*w));
    }
    for (const DamageRect& r : IntersectRegion(desktop, ScreenRect()))
        RepaintDesktop(r);
}

void RepaintDesktop(const DamageRect& r) {
    Display* display = S().display;
    if (!display)
        return;
    // The picture has to be in the frame before the rectangle is reported as changed.
    display->CaptureDesktop(platform::ScreenFrame(), r);
    platform::ScreenRectChanged(r);
}

// Must run after windows move or their visible regions change; otherwise DCs still held keep
// drawing at the old place with the old clip.
void UpdateDCGeometry() {
    for (auto& [dc, e] : S().dcs) {
        int x, y;
        OriginOf(e, &x, &y);
        platform::SetScreenDCGeometry(dc, x, y, ClipOf(e));
    }
}

// Draws frames and backgrounds only; the client areas stay in the update regions until WM_PAINT.
// Handles are collected and held first, because the messages sent here can destroy windows later
// in the order.
void PaintPending() {
    std::vector<HWND> order;
    for (Window* w : PaintOrder())
        order.push_back(w->handle);
    for (const WindowRef& ref : HoldAll(order)) {
        Window* w = ref.Get();
        if (!w || !VisibleChain(*w))
            continue;
        HWND h = w->handle;
        if (w->frameDirty) {
            // Cleared before the send, so that a frame made dirty again by the handler is not
            // forgotten.
            w->frameDirty = false;
            SendMessage(h, WM_NCPAINT, 1, 0);
        }
        if (ref.Get())
            EraseNow(h);
    }
}

// True when a visible window, other than `above` and its ancestors, has an update region or a
// dirty frame touching the area (screen coordinates).
bool PaintOwedBeneath(const Window& above, const DamageRect& area) {
    for (Window* x : PaintOrder()) {
        if (x == &above || IsDescendant(x->handle, above.handle) || !VisibleChain(*x))
            continue;
        const DamageRect c = ClientScreenRect(*x);
        // Update regions are client-relative and are moved to the screen before the comparison.
        if (!RegionEmpty(IntersectRegion(OffsetRegion(x->update, c.left, c.top), area)))
            return true;
        if (x->frameDirty && !RectEmpty(IntersectRects(WindowScreenRect(*x), area)))
            return true;
    }
    return false;
}

// Saved bits stay good only while nothing beneath the window changes. Stale ones are kept as
// the picture the windows beneath repaint over when it goes, so that one that never paints its
// background (the saver over the desktop) does not go on showing the window that went.
void DiscardSaveBitsUnder(const Window& changed, const Region& area) {
    const std::vector<HWND>& tops = S().topLevels;
    if (std::none_of(tops.begin(), tops.end(), [](HWND h) {
            const Window* t = Find(h);
            return t && t->hasSavedBits;
        }))
        return; // only top-level windows save bits; mostly none holds any
    for (Window* each : PaintOrder()) {
        Window& w = *each;
        // A change in the window itself or in one of its descendants does not spoil what it saved
        // from beneath.
        if (!w.hasSavedBits || &w == &changed || IsDescendant(w.handle, changed.handle))
            continue;
        if (!RegionEmpty(IntersectRegion(area, w.savedRect)) && Below(changed, w))
            w.hasSavedBits = false;
    }
}

// Fills a rectangle given relative to the DC's origin, within its present clip: with the origin at
// (100,50), (0,0)-(20,10) becomes (100,50)-(120,60). False if the DC is not in the table.
bool FillDCArea(HDC dc, const RECT& rc, uint32_t rgb) {
    auto it = S().dcs.find(dc);
    if (it == S().dcs.end())
        return false;
    int x, y;
    OriginOf(it->second, &x, &y);
    DamageRect area{rc.left + x, rc.top + y, rc.right + x, rc.bottom + y};
    FillRegion(IntersectRegion(ClipOf(it->second), area), rgb);
    return true;
}

void FreeWindowDCs(HWND hwnd) {
    auto& dcs = S().dcs;
    for (auto it = dcs.begin(); it != dcs.end();) {
        if (it->second.hwnd == hwnd && it->second.kind != DCKind::Screen) {
            platform::DeleteScreenDC(it->first);
            // erase returns the next entry; the iterator to the removed one can no longer be
            // advanced.
            it = dcs.erase(it);
        } else {
            ++it;
        }
    }
    // Otherwise GetDC would hand out the deleted handle again.
    if (Window* w = Find(hwnd))
        w->ownDC = 0;
}

} // namespace platform::user

using namespace platform;
using namespace platform::user;

// GetDC(0) draws on the whole screen, over every window.
HDC WINAPI GetDC(HWND hwnd) {
    if (platform::ShouldFail("GetDC"))
        return 0;
    if (hwnd == 0 || hwnd == kDesktopWindow)
        return MakeDC(0, DCKind::Screen);
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    if (w->cls->wc.style & CS_OWNDC) {
        // Made at the first call and handed out again after that. If making it failed, ownDC is
        // still 0 and the next call tries again.
        if (!w->ownDC)
            w->ownDC = MakeDC(hwnd, DCKind::Client);
        return w->ownDC;
    }
    return MakeDC(hwnd, DCKind::Client);
}

HDC WINAPI GetWindowDC(HWND hwnd) {
    // Goes by the same fault name as GetDC, so one setting covers both.
    if (platform::ShouldFail("GetDC"))
        return 0;
    if (hwnd == 0 || hwnd == kDesktopWindow)
        return MakeDC(0, DCKind::Screen);
    return Find(hwnd) ? MakeDC(hwnd, DCKind::Window) : 0;
}

int16_t WINAPI ReleaseDC(HWND hwnd, HDC dc) {
    auto& dcs = S().dcs;
    auto it = dcs.find(dc);
    // Paint DCs end through EndPaint alone.
    if (it == dcs.end() || it->second.kind == DCKind::Paint)
        return 0;
    // Screen DCs are entered under window 0, so the desktop window's handle has to be let through
    // separately.
    if (hwnd != it->second.hwnd && !(hwnd == kDesktopWindow && it->second.kind == DCKind::Screen))
        return 0;
    if (Window* w = Find(hwnd); w && w->ownDC == dc)
        return 1; // a class's own DC lives as long as the window
    platform::DeleteScreenDC(dc);
    dcs.erase(it);
    return 1;
}

// Takes over the pending update region and returns a DC clipped to it. The frame goes first, and
// its handler may still add to the region before it is read.
HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* ps) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!ps)
        return 0;
    *ps = PAINTSTRUCT{};
    if (!w)
        return 0;
    if (w->frameDirty) {
        w->frameDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = self.Get()))
            return 0;
    }
    DamageRect c = ClientScreenRect(*w);
    Region update = w->update;
    bool erase = w->updateErase;
    // Emptied before WM_ERASEBKGND is sent, so that anything invalidated during the erase waits
    // for the next WM_PAINT instead of being lost.
    w->update.clear();
    w->updateErase = false;
    w->internalPaint = false;
    HDC dc = MakeDC(hwnd, DCKind::Paint, OffsetRegion(update, c.left, c.top));
    if (!dc)
        return 0;
    if (erase) {
        LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, dc, 0);
        if ((w = self.Get()))
            w->eraseRefused = erased == 0;
    }
    w = self.Get();
    ps->hdc = dc;
    // Without an erase in this call, this reports the outcome of an earlier one, such as
    // PaintPending's.
    ps->fErase = w && w->eraseRefused ? TRUE : FALSE;
    // rcPaint is only the bounding box, in client coordinates: pieces (0,0)-(10,10) and
    // (50,50)-(60,60) give (0,0)-(60,60), while the DC still clips to the two pieces.
    DamageRect b = Bounds(update);
    ps->rcPaint = RECT{(int16_t)b.left, (int16_t)b.top, (int16_t)b.right, (int16_t)b.bottom};
    return dc;
}

void WINAPI EndPaint(HWND, const PAINTSTRUCT FAR* ps) {
    if (!ps)
        return;
    auto& dcs = S().dcs;
    auto it = dcs.find(ps->hdc);
    // A second call, or a structure left zeroed by a failed BeginPaint, finds no paint DC and does
    // nothing.
    if (it == dcs.end() || it->second.kind != DCKind::Paint)
        return;
    platform::DeleteScreenDC(ps->hdc);
    dcs.erase(it);
}

// hwnd 0: every window. Invalidating a window makes the bits saved beneath windows above it
// stale where they overlap it.
void WINAPI InvalidateRect(HWND hwnd, LPCRECT rc, BOOL erase) {
    if (hwnd == 0) {
        for (Window* w : PaintOrder())
            InvalidateRect(w->handle, nullptr, erase);
        return;
    }
    Window* w = Find(hwnd);
    // A window that is hidden, or has a hidden ancestor, collects no update region.
    if (!w || !VisibleChain(*w))
        return;
    DamageRect c = ClientScreenRect(*w);
    DamageRect area = c;
    // Client coordinates become screen coordinates and are cut to the client area; a null rc means
    // all of it.
    if (rc)
        area = IntersectRects(platform::DamageRect{rc->left + c.left, rc->top + c.top,
                                                   rc->right + c.left, rc->bottom + c.top},
                              c);
    if (RectEmpty(area))
        return;
    InvalidateWindowArea(*w, {area}, erase != 0);
    DiscardSaveBitsUnder(*w, {area});
}

void WINAPI ValidateRect(HWND hwnd, LPCRECT rc) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    // A null rc also withdraws an internal paint request. Validating a rectangle leaves that
    // request standing, so WM_PAINT can still come with an empty region.
    if (!rc) {
        w->update.clear();
        w->updateErase = false;
        w->internalPaint = false;
        return;
    }
    w->update = SubtractRect(w->update, ToDamage(*rc));
    if (RegionEmpty(w->update))
        w->updateErase = false;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* rc, BOOL erase) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w) {
        if (rc)
            *rc = RECT{0, 0, 0, 0};
        return FALSE;
    }
    // The erase sends a message, so the window has to be looked up again before its region is
    // read.
    if (erase && w->updateErase)
        EraseNow(hwnd);
    if (!(w = self.Get()))
        return FALSE;
    DamageRect b = Bounds(w->update);
    if (rc)
        *rc = RECT{(int16_t)b.left, (int16_t)b.top, (int16_t)b.right, (int16_t)b.bottom};
    return !RegionEmpty(w->update);
}

// Paints the window (and then its children) now, if they have anything to paint.
void WINAPI UpdateWindow(HWND hwnd) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w || !VisibleChain(*w))
        return;
    // Sent straight to the window procedure, ahead of anything waiting in the queue.
    if (!RegionEmpty(w->update) || w->internalPaint)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    if (!(w = self.Get()))
        return;
    // The children are held beforehand, since painting one may destroy another or change the list.
    for (const WindowRef& child : HoldAll(w->children))
        if (Window* c = child.Get())
            UpdateWindow(c->handle);
}
