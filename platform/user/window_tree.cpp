// The window table, the window tree and its geometry.
#include "platform/gdi/gdi_internal.h"
#include "platform/user/dialogs/dialog_internal.h"
#include "platform/user/user_state.h"

#include <algorithm>

namespace platform::user {

State::State() = default;
State::~State() = default;

Window* Find(HWND hwnd) {
    Window* w = S().table[hwnd].get();
    return w && !w->dead ? w : nullptr;
}

WindowRef::WindowRef(Window* w) : w_(w) {
    if (w_)
        ++w_->holds;
}

// The last hold on a dead window frees it, and with it its handle.
void WindowRef::Release() {
    Window* w = w_;
    w_ = nullptr;
    if (w && --w->holds == 0 && w->dead)
        S().table[w->handle].reset();
}

std::vector<WindowRef> HoldAll(const std::vector<HWND>& handles) {
    std::vector<WindowRef> out;
    out.reserve(handles.size());
    for (HWND h : handles)
        out.emplace_back(h);
    return out;
}

HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent != 0)
        w = Find(w->parent);
    return w ? w->handle : 0;
}

bool IsDescendant(HWND ancestor, HWND hwnd) {
    for (Window* w = Find(hwnd); w; w = Find(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

bool VisibleChain(const Window& w) {
    for (const Window* p = &w; p; p = Find(p->parent))
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

bool EnabledChain(const Window& w) {
    for (const Window* p = &w; p; p = Find(p->parent))
        if (p->style & WS_DISABLED)
            return false;
    return true;
}

int ScreenWidth() {
    return platform::ScreenFrame().width;
}
int ScreenHeight() {
    return platform::ScreenFrame().height;
}
DamageRect ScreenRect() {
    return {0, 0, ScreenWidth(), ScreenHeight()};
}

// Frame widths of the styles: a thick (sizing) frame 4, a dialog frame 4, a border 1; a caption
// adds its bar of 19 below the top border line.
void FrameThickness(DWORD style, DWORD exStyle, int* frame, int* caption) {
    *caption = (style & WS_CAPTION) == WS_CAPTION ? 19 : 0;
    if (style & WS_THICKFRAME)
        *frame = 4;
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
        *frame = 4;
    else if (style & WS_BORDER)
        *frame = 1;
    else
        *frame = 0;
}

static void ParentClientOrigin(const Window& w, int* x, int* y) {
    *x = *y = 0;
    if (Window* p = Find(w.parent)) {
        DamageRect pc = ClientScreenRect(*p);
        *x = pc.left;
        *y = pc.top;
    }
}

DamageRect WindowScreenRect(const Window& w) {
    int ox, oy;
    ParentClientOrigin(w, &ox, &oy);
    return {ox + w.x, oy + w.y, ox + w.x + std::max(w.width, 0), oy + w.y + std::max(w.height, 0)};
}

DamageRect ClientScreenRect(const Window& w) {
    DamageRect r = WindowScreenRect(w);
    int frame, caption;
    FrameThickness(w.style, w.exStyle, &frame, &caption);
    DamageRect c{r.left + frame, r.top + frame + caption, r.right - frame, r.bottom - frame};
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

// Siblings above a window (visible ones), for clipping.
// `savedBitsHide`: false to look through windows holding saved bits, as their bits do.
static void SubtractSiblingsAbove(Region& region, const Window& w, bool savedBitsHide = true) {
    const std::vector<HWND>& list = w.parent ? Find(w.parent)->children : S().topLevels;
    for (HWND h : list) {
        if (h == w.handle)
            break;
        Window* s = Find(h);
        if (s && (s->style & WS_VISIBLE) && !(s->exStyle & WS_EX_TRANSPARENT) &&
            (savedBitsHide || !s->hasSavedBits))
            region = SubtractRect(region, WindowScreenRect(*s));
    }
}

// Siblings and children always clip one another here (as if every window had
// WS_CLIPSIBLINGS and WS_CLIPCHILDREN): nothing ever draws over a window that lies above it,
// and windows that become uncovered are repainted. A WS_EX_TRANSPARENT window (a group box)
// hides nothing: what lies beneath it shows through, and it paints after it.
static Region Visible(const Window& w, DamageRect start, bool clipChildren = true,
                      bool savedBitsHide = true) {
    if (!VisibleChain(w))
        return {};
    Region region{IntersectRects(start, ScreenRect())};
    for (const Window* p = Find(w.parent); p; p = Find(p->parent))
        region = IntersectRegion(region, ClientScreenRect(*p));
    for (const Window* p = &w; p; p = Find(p->parent))
        SubtractSiblingsAbove(region, *p, savedBitsHide);
    if (clipChildren)
        for (HWND h : w.children) {
            Window* c = Find(h);
            if (c && (c->style & WS_VISIBLE) && !(c->exStyle & WS_EX_TRANSPARENT))
                region = SubtractRect(region, WindowScreenRect(*c));
        }
    region.erase(std::remove_if(region.begin(), region.end(), RectEmpty), region.end());
    return region;
}

Region VisibleClientRegion(const Window& w) {
    return Visible(w, ClientScreenRect(w));
}
Region VisibleWindowRegion(const Window& w) {
    return Visible(w, WindowScreenRect(w));
}
Region OccupiedRegion(const Window& w) {
    return Visible(w, WindowScreenRect(w), false);
}
Region BeneathSavedBits(const Window& w) {
    return Visible(w, WindowScreenRect(w), false, false);
}

static void AppendSubtree(std::vector<Window*>& out, Window* w) {
    out.push_back(w);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* c = Find(*it))
            AppendSubtree(out, c);
}

std::vector<Window*> PaintOrder() {
    std::vector<Window*> out;
    const auto& tops = S().topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (Window* w = Find(*it))
            AppendSubtree(out, w);
    return out;
}

HWND WindowAt(int x, int y, bool skipDisabled) {
    auto inside = [&](const DamageRect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    for (HWND h : S().topLevels) {
        Window* w = Find(h);
        if (!w || !(w->style & WS_VISIBLE) || !inside(WindowScreenRect(*w)))
            continue;
        if (skipDisabled && (w->style & WS_DISABLED))
            return 0;
        // Descend into the child under the point, topmost first.
        while (true) {
            Window* hit = nullptr;
            if (inside(ClientScreenRect(*w)))
                for (HWND ch : w->children) {
                    Window* c = Find(ch);
                    // The mouse passes through a transparent window to what lies beneath.
                    if (c && (c->style & WS_VISIBLE) && !(c->exStyle & WS_EX_TRANSPARENT) &&
                        inside(WindowScreenRect(*c)) &&
                        !(skipDisabled && (c->style & WS_DISABLED))) {
                        hit = c;
                        break;
                    }
                }
            if (!hit)
                return w->handle;
            w = hit;
        }
    }
    return 0;
}

} // namespace platform::user
