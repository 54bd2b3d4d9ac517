// Showing, moving and stacking windows, and keeping the host's windows in step.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/user_state.h"

#include <algorithm>

namespace platform::user {
namespace {

bool CoversScreen(const Window& w) {
    DamageRect r = WindowScreenRect(w);
    return r.left <= 0 && r.top <= 0 && r.right >= ScreenWidth() && r.bottom >= ScreenHeight();
}

bool HasSavedPixels(const Window& w) {
    return !w.savedPixels.empty() || w.savedDesktop;
}

void DropSavedPixels(Window& w) {
    w.hasSavedBits = false;
    w.savedDesktop = false;
    w.savedPixels.clear();
}

// Pasted a band of rows at a time: a copy of a whole screen-sized piece (a full-screen
// window's, as it goes) would raise the program's peak memory by a screen's worth.
constexpr size_t kBandPixels = size_t{1} << 16;

void RestoreSavedBits(Window& w, const Region& uncovered) {
    const int sw = w.savedRect.right - w.savedRect.left;
    std::vector<uint32_t> band;
    for (const DamageRect& piece : IntersectRegion(uncovered, w.savedRect)) {
        if (w.savedDesktop) {
            RepaintDesktop(piece);
            continue;
        }
        const int width = piece.right - piece.left;
        const int rows = (int)std::max<size_t>(1, kBandPixels / (size_t)width);
        for (int top = piece.top; top < piece.bottom; top += rows) {
            const int bottom = std::min(top + rows, piece.bottom);
            band.clear();
            for (int y = top; y < bottom; ++y) {
                size_t row = (size_t)(y - w.savedRect.top) * (size_t)sw;
                auto first =
                    w.savedPixels.begin() + (long)(row + (size_t)(piece.left - w.savedRect.left));
                band.insert(band.end(), first, first + width);
            }
            platform::PasteScreenRect({piece.left, top, piece.right, bottom}, band);
        }
    }
}

void InvalidateSubtree(Window& w, const Region& area) {
    InvalidateWindowArea(w, area, true);
    w.frameDirty = true;
    for (HWND c : w.children)
        if (Window* cw = Find(c); cw && (cw->style & WS_VISIBLE))
            InvalidateSubtree(*cw, area);
}

} // namespace

// Runs `change` on the window, then repaints what it uncovered (from its saved bits where they
// are still good) and, when asked, everything it now shows.
void ChangeGeometry(HWND hwnd, void (*change)(Window&, void*), void* context, bool invalidateSelf) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    Region before = OccupiedRegion(*w);
    // The saved bits of windows above it hold what it shows beneath them as well, which is
    // not on the screen: what changes there is reckoned as though they were not there.
    const DamageRect rectBefore = WindowScreenRect(*w);
    Region beneathBefore = BeneathSavedBits(*w);
    change(*w, context);
    Region after = OccupiedRegion(*w);
    Region uncovered = SubtractRegion(before, after);
    Region beneathAfter = BeneathSavedBits(*w);
    Region touched;
    const DamageRect rectAfter = WindowScreenRect(*w);
    if (rectBefore.left == rectAfter.left && rectBefore.top == rectAfter.top &&
        rectBefore.right == rectAfter.right && rectBefore.bottom == rectAfter.bottom) {
        // Raised, shown or hidden in place: only what it covers anew, or no longer.
        touched = SubtractRegion(beneathBefore, beneathAfter);
        AddRegion(touched, SubtractRegion(beneathAfter, beneathBefore));
        // Raised over windows that covered it: its own bits no longer hold what is beneath.
        if (!RegionEmpty(before) && !RegionEmpty(SubtractRegion(after, before)))
            w->hasSavedBits = false;
    } else {
        touched = beneathBefore;
        AddRegion(touched, beneathAfter);
    }
    DiscardSaveBitsUnder(*w, touched);
    if (!RegionEmpty(after))
        S().screenIsDesktop = false;
    if (RegionEmpty(after) && HasSavedPixels(*w)) {
        RestoreSavedBits(*w, uncovered);
        if (w->hasSavedBits) // good bits need no repaint beneath; stale ones are only a base
            uncovered = SubtractRect(uncovered, w->savedRect);
    }
    if (RegionEmpty(after))
        DropSavedPixels(*w);
    ExposeArea(uncovered, hwnd);
    // What the window shows now and did not show before always needs painting; with
    // invalidateSelf, all of it does.
    Region gained = invalidateSelf ? after : SubtractRegion(after, before);
    if (!RegionEmpty(gained))
        InvalidateSubtree(*w, gained);
    UpdateDCGeometry();
    PaintPending();
}

// Bands from the top: the system-modal window, topmost windows, the others. An owned window
// is in its owner's band at least, so that a popup of a system-modal dialog (a combo box's
// list, the system menu) shows above it.
int StackingBand(const Window& w) {
    State& s = S();
    int band = 2;
    for (const Window* x = &w; x; x = Find(x->owner))
        band = std::min(band, x->handle == s.sysModal ? 0 : (x->exStyle & WS_EX_TOPMOST) ? 1 : 2);
    return band;
}

size_t TopOfBand(const Window& w) {
    const auto& tops = S().topLevels;
    int band = StackingBand(w);
    size_t at = 0;
    while (at < tops.size() && StackingBand(*Find(tops[at])) < band)
        ++at;
    return at;
}

void RaiseWindow(Window& w) {
    State& s = S();
    if (w.parent) {
        auto& list = Find(w.parent)->children;
        list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
        list.insert(list.begin(), w.handle);
        return;
    }
    auto& tops = s.topLevels;
    tops.erase(std::remove(tops.begin(), tops.end(), w.handle), tops.end());
    tops.insert(tops.begin() + (long)TopOfBand(w), w.handle);
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    for (HWND h : tops)
        if (h != w.handle && Find(h)->owner == w.handle)
            owned.push_back(h);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        RaiseWindow(*Find(*it));
    RestackHosts();
}

// The host stacks its windows as the window system does: each raised in turn, bottom first,
// from the first one out of place.
void RestackHosts() {
    State& s = S();
    if (!s.display)
        return;
    std::vector<HWND> order;
    for (auto it = s.topLevels.rbegin(); it != s.topLevels.rend(); ++it)
        if (s.hosts.Find(*it))
            order.push_back(*it);
    const std::vector<HostWindowDesc>& now = s.hosts.BottomFirst();
    size_t same = 0;
    while (same < order.size() && same < now.size() && order[same] == now[same].id)
        ++same;
    for (size_t i = same; i < order.size(); ++i) {
        s.hosts.Raise(order[i]);
        s.display->RaiseHostWindow(order[i]);
    }
}

namespace {

// Without its host the window lives on in the window system only; the next change tries again
// (CreateWindowEx gives up at once on a window that is to be shown).
bool MakeHost(const Window& w, const DamageRect& r) {
    State& s = S();
    HostWindowDesc d;
    d.id = w.handle;
    d.x = r.left;
    d.y = r.top;
    d.width = r.right - r.left;
    d.height = r.bottom - r.top;
    d.topmost = (w.exStyle & WS_EX_TOPMOST) != 0;
    d.systemModal = s.sysModal == w.handle;
    d.fullScreen = CoversScreen(w);
    d.owner = w.owner;
    d.title = w.text;
    s.hosts.Add(d); // a new host window starts on top
    if (!s.display->CreateHostWindow(w.handle)) {
        s.hosts.Remove(w.handle);
        return false;
    }
    RestackHosts();
    return true;
}

} // namespace

bool SyncHost(Window& w) {
    State& s = S();
    if (w.parent || !s.display)
        return true;
    DamageRect r = WindowScreenRect(w);
    if (!s.hosts.Find(w.handle) && !MakeHost(w, r))
        return false;
    HostWindowDesc& d = *s.hosts.Find(w.handle);
    DamageRect was{d.x, d.y, d.x + d.width, d.y + d.height};
    if (r.left != was.left || r.top != was.top || r.right != was.right || r.bottom != was.bottom) {
        d.x = r.left;
        d.y = r.top;
        d.width = r.right - r.left;
        d.height = r.bottom - r.top;
        s.display->MoveHostWindow(w.handle, was);
    }
    bool visible = (w.style & WS_VISIBLE) != 0;
    if (visible != d.visible) {
        d.visible = visible;
        s.display->ShowHostWindow(w.handle);
    }
    return true;
}

void DropHost(HWND hwnd) {
    State& s = S();
    if (!s.hosts.Find(hwnd))
        return;
    s.display->DestroyHostWindow(hwnd);
    s.hosts.Remove(hwnd);
    if (s.grabWindow == hwnd)
        s.grabWindow = 0; // the grab ended with its window
}

// Input is grabbed while a full-screen topmost window is up (the saver's), for the top one of
// those that has a host window. The display only does as it is told.
void UpdateGrab() {
    State& s = S();
    if (!s.display)
        return;
    HWND want = 0;
    for (HWND h : s.topLevels) {
        Window* w = Find(h);
        if (w && (w->style & WS_VISIBLE) && (w->exStyle & WS_EX_TOPMOST) && CoversScreen(*w) &&
            s.hosts.Find(h)) {
            want = h;
            break;
        }
    }
    if (want != s.grabWindow) {
        // A grab the host cannot take now is its to retry for as long as it is wanted.
        s.display->GrabInput(want);
        s.grabWindow = want;
    }
}

} // namespace platform::user

using namespace platform;
using namespace platform::user;

namespace {

struct Placement {
    int x, y, cx, cy;
    UINT flags;
    HWND after;
    bool moved = false, sized = false;
};

void ApplyPlacement(Window& w, void* context) {
    Placement& p = *(Placement*)context;
    if (!(p.flags & SWP_NOMOVE) && (w.x != p.x || w.y != p.y)) {
        w.x = p.x;
        w.y = p.y;
        p.moved = true;
    }
    if (!(p.flags & SWP_NOSIZE) && (w.width != p.cx || w.height != p.cy)) {
        w.width = std::max(p.cx, 0);
        w.height = std::max(p.cy, 0);
        p.sized = true;
    }
    if (!(p.flags & SWP_NOZORDER)) {
        if (p.after == HWND_TOPMOST && !w.parent)
            w.exStyle |= WS_EX_TOPMOST;
        else if (p.after == HWND_NOTOPMOST && !w.parent)
            w.exStyle &= ~WS_EX_TOPMOST;
        if (p.after == HWND_BOTTOM) {
            auto& list = w.parent ? Find(w.parent)->children : S().topLevels;
            list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
            size_t at = list.size();
            if (!w.parent && (w.exStyle & WS_EX_TOPMOST)) {
                at = 0;
                while (at < list.size() && (Find(list[at])->exStyle & WS_EX_TOPMOST))
                    ++at;
            }
            list.insert(list.begin() + (long)at, w.handle);
        } else if (Window* a = Find(p.after); a && a->parent == w.parent && a != &w) {
            auto& list = w.parent ? Find(w.parent)->children : S().topLevels;
            list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
            auto pos = std::find(list.begin(), list.end(), p.after);
            list.insert(pos + 1, w.handle);
        } else {
            RaiseWindow(w);
        }
    }
    if (p.flags & SWP_SHOWWINDOW)
        w.style |= WS_VISIBLE;
    if (p.flags & SWP_HIDEWINDOW)
        w.style &= ~WS_VISIBLE;
}

void ApplyShow(Window& w, void* context) {
    if (*(bool*)context)
        w.style |= WS_VISIBLE;
    else
        w.style &= ~WS_VISIBLE;
}

void SaveBitsBeneath(Window& w) {
    if (w.parent || !(w.cls->wc.style & CS_SAVEBITS))
        return;
    w.savedRect = IntersectRects(WindowScreenRect(w), ScreenRect());
    w.hasSavedBits = !RectEmpty(w.savedRect);
    // The first window on an untouched screen (the saver's) has the desktop's own picture
    // beneath it, which the display keeps: nothing is copied.
    w.savedDesktop = w.hasSavedBits && S().screenIsDesktop;
    if (w.savedDesktop)
        w.savedPixels.clear();
    else
        w.savedPixels = platform::CopyScreenRect(w.savedRect);
    // Where a window beneath has yet to paint, the screen is not what it shows: the bits are
    // only a base for its repaint when this window goes (it paints clipped by this one, and
    // would never put its picture there otherwise).
    if (w.hasSavedBits && PaintOwedBeneath(w, w.savedRect))
        w.hasSavedBits = false;
}

void SendMoveSize(HWND hwnd, bool moved, bool sized) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w)
        return;
    DamageRect c = ClientScreenRect(*w);
    if (moved) {
        int ox = 0, oy = 0;
        if (Window* p = Find(w->parent)) {
            DamageRect pc = ClientScreenRect(*p);
            ox = pc.left;
            oy = pc.top;
        }
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(c.left - ox, c.top - oy));
    }
    if (sized && self.Get())
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
}

} // namespace

BOOL WINAPI ShowWindow(HWND hwnd, int16_t cmd) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w)
        return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = cmd != SW_HIDE;
    bool activate = show && w->parent == 0 && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                    cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE;
    if (show != wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        if (!(w = self.Get()))
            return wasVisible;
        State& s = S();
        if (!show) {
            if (s.focus && IsDescendant(hwnd, s.focus))
                DropFocusFrom(hwnd);
            if (s.active == hwnd)
                ActivateNext(hwnd);
            if (!(w = self.Get()))
                return wasVisible;
        } else {
            SaveBitsBeneath(*w);
        }
        ChangeGeometry(hwnd, ApplyShow, &show, show);
        if ((w = self.Get()))
            SyncHost(*w);
        UpdateGrab();
    }
    if (activate && (w = self.Get()) && EnabledChain(*w))
        Activate(hwnd, false);
    return wasVisible;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int16_t x, int16_t y, int16_t cx, int16_t cy,
                         UINT flags) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w)
        return FALSE;
    Placement p{x, y, cx, cy, flags, after};
    bool showing = (flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
    bool hiding = (flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
    State& s = S();
    if (hiding) {
        if (s.focus && IsDescendant(hwnd, s.focus))
            DropFocusFrom(hwnd);
        if (s.active == hwnd)
            ActivateNext(hwnd);
        if (!(w = self.Get()))
            return FALSE;
    }
    if (showing)
        SaveBitsBeneath(*w);
    // Moving a window with saved bits beneath makes them stale.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        if (HasSavedPixels(*w) && (x != w->x || y != w->y || cx != w->width || cy != w->height) &&
            !showing)
            DropSavedPixels(*w);
    }
    ChangeGeometry(hwnd, ApplyPlacement, &p, !(flags & SWP_NOREDRAW));
    if (!(w = self.Get()))
        return TRUE;
    SyncHost(*w);
    if (!(flags & SWP_NOZORDER))
        RestackHosts(); // a window sent to the bottom or placed after another is no raise
    UpdateGrab();
    SendMoveSize(hwnd, p.moved, p.sized);
    if (!(flags & SWP_NOACTIVATE) && (w = self.Get()) && !w->parent && (w->style & WS_VISIBLE) &&
        EnabledChain(*w))
        Activate(hwnd, false);
    return TRUE;
}

void WINAPI MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t cx, int16_t cy, BOOL repaint) {
    SetWindowPos(hwnd, 0, x, y, cx, cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void WINAPI BringWindowToTop(HWND hwnd) {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

static RECT ToRect(const platform::DamageRect& r) {
    return RECT{(int16_t)r.left, (int16_t)r.top, (int16_t)r.right, (int16_t)r.bottom};
}

void WINAPI GetWindowRect(HWND hwnd, RECT FAR* rc) {
    if (!rc)
        return;
    if (hwnd == kDesktopWindow) {
        *rc = ToRect(ScreenRect());
        return;
    }
    Window* w = Find(hwnd);
    *rc = w ? ToRect(WindowScreenRect(*w)) : RECT{0, 0, 0, 0};
}

void WINAPI GetClientRect(HWND hwnd, RECT FAR* rc) {
    if (!rc)
        return;
    if (hwnd == kDesktopWindow) {
        *rc = ToRect(ScreenRect());
        return;
    }
    Window* w = Find(hwnd);
    if (!w) {
        *rc = RECT{0, 0, 0, 0};
        return;
    }
    platform::DamageRect c = ClientScreenRect(*w);
    *rc = RECT{0, 0, (int16_t)(c.right - c.left), (int16_t)(c.bottom - c.top)};
}

void WINAPI ClientToScreen(HWND hwnd, POINT FAR* pt) {
    Window* w = Find(hwnd);
    if (!w || !pt)
        return;
    platform::DamageRect c = ClientScreenRect(*w);
    pt->x = (int16_t)(pt->x + c.left);
    pt->y = (int16_t)(pt->y + c.top);
}

void WINAPI ScreenToClient(HWND hwnd, POINT FAR* pt) {
    Window* w = Find(hwnd);
    if (!w || !pt)
        return;
    platform::DamageRect c = ClientScreenRect(*w);
    pt->x = (int16_t)(pt->x - c.left);
    pt->y = (int16_t)(pt->y - c.top);
}

HWND WINAPI WindowFromPoint(POINT pt) {
    return WindowAt(pt.x, pt.y, true);
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && VisibleChain(*w);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->parent && hwnd != parent && IsDescendant(parent, hwnd);
}

BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

// Disabling a window takes the focus from it (and from its children) and ends its capture.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w)
        return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable == !wasDisabled)
        return wasDisabled;
    State& s = S();
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        if (s.focus && IsDescendant(hwnd, s.focus))
            DropFocusFrom(hwnd);
        if (s.capture && IsDescendant(hwnd, s.capture))
            s.capture = 0;
    }
    if (self.Get())
        SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}
