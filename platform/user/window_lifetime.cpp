// Creating and destroying windows.
#include "platform/kernel/faults.h"
#include "platform/user/menus/system_menu.h"
#include "platform/user/user_state.h"

#include <algorithm>

namespace platform::user {
namespace {

HWND AllocateHandle() {
    State& s = S();
    for (int tries = 0; tries < kLastWindow - kFirstWindow + 1; ++tries) {
        HWND h = s.nextHandle;
        s.nextHandle = h >= kLastWindow ? kFirstWindow : (HWND)(h + 1);
        if (!s.table[h])
            return h;
    }
    return 0;
}

// Top-level windows go to the top of their band (see StackingBand);
// child windows go to the bottom of their siblings, so the first child created stays first.
void Link(Window& w) {
    if (w.parent) {
        Find(w.parent)->children.push_back(w.handle);
        return;
    }
    auto& tops = S().topLevels;
    tops.insert(tops.begin() + (long)TopOfBand(w), w.handle);
}

void Unlink(Window& w) {
    auto& list = w.parent && Find(w.parent) ? Find(w.parent)->children : S().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

void FreeTree(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return;
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        FreeTree(c);
    State& s = S();
    KillTimersOf(hwnd);
    RemoveMessagesFor(hwnd);
    FreeWindowDCs(hwnd);
    menus::ForgetSystemMenu(hwnd);
    Unlink(*w);
    DropHost(hwnd);
    ReleaseClassUse(w->cls);
    if (s.focus == hwnd)
        s.focus = 0;
    if (s.active == hwnd)
        s.active = 0;
    if (s.lastActive == hwnd)
        s.lastActive = 0;
    if (s.capture == hwnd)
        s.capture = 0;
    if (s.sysModal == hwnd)
        s.sysModal = 0;
    // A window whose own destruction was already under way when its owner went outlives it
    // for a moment: it names no dead owner meanwhile.
    for (HWND h : s.topLevels)
        if (Window* o = Find(h); o && o->owner == hwnd)
            o->owner = 0;
    w->dead = true;
    if (w->holds == 0)
        s.table[hwnd].reset();
}

// WM_NCDESTROY is a window's last message: its handle dies right after it, children before
// their parent. A window whose destruction is already under way further out (its procedure
// destroyed its parent) is not told again.
void SendDestroyMessages(HWND hwnd) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (w && !w->sentDestroy) {
        w->sentDestroy = true;
        SendMessage(hwnd, WM_DESTROY, 0, 0);
    }
    if (!(w = self.Get()))
        return;
    for (const WindowRef& child : HoldAll(w->children))
        if (Window* cw = child.Get()) {
            cw->destroying = true;
            SendDestroyMessages(cw->handle);
        }
    if ((w = self.Get()) && !w->sentNcDestroy) {
        w->sentNcDestroy = true;
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
        FreeTree(hwnd);
    }
}

void ApplyHide(Window& w, void*) {
    w.style &= ~WS_VISIBLE;
}

// A window whose creation stops before WM_CREATE: it gets WM_NCDESTROY alone, to undo what
// WM_NCCREATE did, and its handle dies.
void AbandonCreation(const WindowRef& self) {
    Window* w = self.Get();
    if (!w)
        return;
    HWND handle = w->handle;
    w->destroying = true;
    w->sentDestroy = w->sentNcDestroy = true;
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    if (self.Get())
        FreeTree(handle);
}

} // namespace
} // namespace platform::user

using namespace platform;
using namespace platform::user;

HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                           int16_t x, int16_t y, int16_t cx, int16_t cy, HWND parent, HMENU menu,
                           HINSTANCE instance, LPVOID createParams) {
    if (platform::ShouldFail("CreateWindowEx"))
        return 0;
    WindowClass* cls = FindClass(className, instance);
    if (!cls)
        return 0;
    bool child = (style & WS_CHILD) != 0;
    // A window on its way out takes no new children or owned windows: they would outlive it.
    Window* above = Find(parent);
    if (child && (!above || above->destroying))
        return 0;
    if (!child && parent != 0 && parent != kDesktopWindow &&
        (!above || above->destroying || Find(TopLevelOf(parent))->destroying))
        return 0;
    HWND handle = AllocateHandle();
    if (handle == 0)
        return 0;

    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.handle = handle;
    w.cls = cls;
    w.proc = cls->wc.lpfnWndProc;
    w.instance = instance;
    w.style = style & ~WS_VISIBLE; // ShowWindow sets it after the creation messages
    w.exStyle = exStyle;
    if (child) {
        w.parent = parent;
        w.id = (WORD)menu;
    } else {
        w.owner = parent == kDesktopWindow ? 0 : TopLevelOf(parent);
        w.menu = menu;
    }
    // Default placement of overlapped windows: a cascade inside the screen.
    int ix = x, iy = y, icx = cx, icy = cy;
    if (!child && !(style & WS_POPUP)) {
        int sw = ScreenWidth(), sh = ScreenHeight();
        if (x == CW_USEDEFAULT) {
            int n = (int)S().topLevels.size() % 8;
            ix = 16 + 24 * n;
            iy = 16 + 24 * n;
        }
        if (cx == CW_USEDEFAULT) {
            icx = sw * 3 / 4;
            icy = sh * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            ix = iy = 0;
        if (cx == CW_USEDEFAULT)
            icx = icy = 0;
    }
    w.x = ix;
    w.y = iy;
    w.width = std::max(icx, 0);
    w.height = std::max(icy, 0);
    w.extra.assign((size_t)cls->wc.cbWndExtra, 0);

    S().table[handle] = std::move(owned);
    ++cls->windows;
    Link(w);
    // The creation messages may destroy the window: every look after one goes through this.
    WindowRef self(&w);

    CREATESTRUCT cs{};
    cs.lpCreateParams = createParams;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = (int16_t)w.height;
    cs.cx = (int16_t)w.width;
    cs.y = (int16_t)w.y;
    cs.x = (int16_t)w.x;
    cs.style = (LONG)style;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!SendMessage(handle, WM_NCCREATE, 0, (LPARAM)&cs)) {
        AbandonCreation(self);
        return 0;
    }
    // The host's window comes once the window has its text. A window that is to be shown
    // cannot be without it: the program sees CreateWindowEx fail, its window procedure having
    // had WM_NCCREATE and then WM_NCDESTROY, as when WM_NCCREATE refuses, and the handle is
    // gone. A hidden one lives on; its host is tried again when it changes (shown, moved).
    if (!child && self.Get() && !SyncHost(*self.Get()) && (style & WS_VISIBLE)) {
        AbandonCreation(self);
        return 0;
    }
    if (SendMessage(handle, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    Window* made = self.Get();
    if (!made)
        return 0; // destroyed during its own creation
    made->created = true;
    DamageRect c = ClientScreenRect(*made);
    SendMessage(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    if ((made = self.Get())) {
        POINT origin{(int16_t)c.left, (int16_t)c.top};
        if (Window* p = Find(made->parent)) {
            DamageRect pc = ClientScreenRect(*p);
            origin.x = (int16_t)(c.left - pc.left);
            origin.y = (int16_t)(c.top - pc.top);
        }
        SendMessage(handle, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && self.Get())
        SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(handle, (WORD)menu));
    if ((style & WS_VISIBLE) && self.Get())
        ShowWindow(handle, SW_SHOW);
    return self.Get() ? handle : 0;
}

HWND WINAPI CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                         int16_t cx, int16_t cy, HWND parent, HMENU menu, HINSTANCE instance,
                         LPVOID createParams) {
    return CreateWindowEx(0, className, windowName, style, x, y, cx, cy, parent, menu, instance,
                          createParams);
}

// Owned windows go first; then the window is hidden (the activation and the focus move on),
// gets WM_DESTROY (before its children) and WM_NCDESTROY (after them), and its handle dies.
BOOL WINAPI DestroyWindow(HWND hwnd) {
    WindowRef self(hwnd);
    Window* w = self.Get();
    if (!w || w->destroying)
        return FALSE;
    w->destroying = true;
    State& s = S();
    std::vector<HWND> owned;
    for (HWND h : s.topLevels)
        if (Find(h) && Find(h)->owner == hwnd)
            owned.push_back(h);
    for (const WindowRef& o : HoldAll(owned))
        if (Window* ow = o.Get())
            DestroyWindow(ow->handle);

    if (s.focus && self.Get() && IsDescendant(hwnd, s.focus))
        DropFocusFrom(hwnd);
    if (s.active == hwnd && self.Get())
        ActivateNext(hwnd);
    if (s.capture && self.Get() && IsDescendant(hwnd, s.capture))
        s.capture = 0;
    if ((w = self.Get()) && (w->style & WS_VISIBLE)) {
        ChangeGeometry(hwnd, ApplyHide, nullptr, false);
        if ((w = self.Get()))
            SyncHost(*w);
        UpdateGrab();
    }
    if ((w = self.Get()) && w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, w->id));
    if (self.Get())
        SendDestroyMessages(hwnd);
    if (self.Get())
        FreeTree(hwnd);
    UpdateDCGeometry();
    UpdateGrab();
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr || hwnd == kDesktopWindow;
}

HWND WINAPI GetDesktopWindow(void) {
    return kDesktopWindow;
}
