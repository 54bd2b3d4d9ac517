// Window classes: RegisterClass and friends.
#include "platform/host_text.h"
#include "platform/kernel/faults.h"
#include "platform/user/user_state.h"

#include <algorithm>
#include <cstring>

namespace platform::user {

// A class of the instance itself first, then a global one; class names are case-insensitive.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
    // A name made from a number holds no text to compare, so it finds no class.
    if (name == nullptr || IS_INTRESOURCE(name))
        return nullptr;
    WindowClass* global = nullptr;
    for (auto& c : S().classes) {
        if (!EqualNoCase(c->name, name))
            continue;
        if (c->wc.hInstance == instance)
            return c.get();
        // The search goes on after a global match, since the instance's own class may stand later
        // in the list. Of several global matches the last is returned.
        if (c->wc.style & CS_GLOBALCLASS)
            global = c.get();
    }
    return global;
}

// Nothing is checked here, unlike in RegisterClass: the caller must give a class name that is text
// and a cbClsExtra of zero or more.
void RegisterSystemClass(const WNDCLASS& wc) {
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc.lpszClassName;
    cls->wc = wc;
    cls->wc.style |= CS_GLOBALCLASS;
    cls->wc.lpszClassName = nullptr;
    cls->wc.lpszMenuName = nullptr;
    cls->extra.assign((size_t)wc.cbClsExtra, 0);
    S().classes.push_back(std::move(cls));
}

// CreateWindowEx adds one to this count and FreeTree takes it off here. UnregisterClass refuses
// while it is above zero, because windows keep a plain pointer to their class.
void ReleaseClassUse(WindowClass* cls) {
    if (cls && cls->windows > 0)
        --cls->windows;
}

} // namespace platform::user

using namespace platform;
using namespace platform::user;

ATOM WINAPI RegisterClass(const WNDCLASS FAR* wc) {
    if (platform::ShouldFail("RegisterClass"))
        return 0;
    // The pointer tests must come before the read of the first character. Negative sizes are
    // refused because the later casts to size_t, here and in CreateWindowEx, would make them
    // enormous.
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->lpszClassName[0] == 0 || wc->lpfnWndProc == nullptr || wc->cbClsExtra < 0 ||
        wc->cbWndExtra < 0)
        return 0;
    // The same name twice for one instance fails, as on the platform.
    for (auto& c : S().classes)
        if (c->wc.hInstance == wc->hInstance && EqualNoCase(c->name, wc->lpszClassName))
            return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->wc = *wc;
    cls->wc.lpszClassName = nullptr; // the caller's text need not outlive the call
    cls->wc.lpszMenuName = nullptr;
    cls->extra.assign((size_t)wc->cbClsExtra, 0);
    S().classes.push_back(std::move(cls));
    // The atom: a number that names the class for this process.
    return (ATOM)(0xC000 + (S().classes.size() & 0x3FFF));
}

BOOL WINAPI UnregisterClass(LPCSTR name, HINSTANCE instance) {
    auto& classes = S().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if ((*it)->wc.hInstance == instance && name && !IS_INTRESOURCE(name) &&
            EqualNoCase((*it)->name, name)) {
            if ((*it)->windows > 0)
                return FALSE; // windows of the class still exist
            classes.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS FAR* out) {
    WindowClass* c = FindClass(name, instance);
    if (!c || !out)
        return FALSE;
    *out = c->wc;
    // The stored name pointer is null, so the caller gets its own pointer back. lpszMenuName stays
    // null.
    out->lpszClassName = name;
    return TRUE;
}

WORD WINAPI GetClassWord(HWND hwnd, int16_t index) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    const WNDCLASS& wc = w->cls->wc;
    switch (index) {
    case GCW_HBRBACKGROUND: return wc.hbrBackground;
    case GCW_HCURSOR: return wc.hCursor;
    case GCW_HICON: return wc.hIcon;
    case GCW_HMODULE: return wc.hInstance;
    case GCW_CBWNDEXTRA: return (WORD)wc.cbWndExtra;
    case GCW_CBCLSEXTRA: return (WORD)wc.cbClsExtra;
    case GCW_STYLE: return wc.style;
    default: {
        DWORD v;
        // Other indexes are offsets into the class's extra bytes; v is read only when ReadExtra
        // succeeds.
        return ReadExtra(w->cls->extra, index, 2, &v) ? (WORD)v : 0;
    }
    }
}

LONG WINAPI GetClassLong(HWND hwnd, int16_t index) {
    Window* w = Find(hwnd);
    DWORD v;
    return w && ReadExtra(w->cls->extra, index, 4, &v) ? (LONG)v : 0;
}

int16_t WINAPI GetClassName(HWND hwnd, LPSTR out, int16_t room) {
    Window* w = Find(hwnd);
    if (!w || !out || room <= 0)
        return 0;
    // With room 8 and a ten-letter name, n is min(10, 7) = 7 and the terminator goes to out[7].
    // The test for room <= 0 keeps the subtraction from wrapping round.
    size_t n = std::min(w->cls->name.size(), (size_t)room - 1);
    std::memcpy(out, w->cls->name.data(), n);
    out[n] = 0;
    return (int16_t)n;
}
