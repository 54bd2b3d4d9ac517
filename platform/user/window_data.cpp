// Window text, window words and longs, relations and system metrics.
#include "platform/kernel/modules.h"
#include "platform/user/user_state.h"

#include <algorithm>
#include <cstring>

using namespace platform;
using namespace platform::user;

// Gives programs a window's text, its stored words and longs, its relatives and the system
// metrics. Text travels as messages, so the window's own procedure stores or supplies it. The
// word, long and relation calls instead look the handle up with Find and work on the Window record
// without sending a message; a handle Find does not know yields 0. The setters fetch the old value
// through the matching getter before they store the new one.
void WINAPI SetWindowText(HWND hwnd, LPCSTR text) {
    SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
}

int16_t WINAPI GetWindowText(HWND hwnd, LPSTR out, int16_t room) {
    if (!out || room <= 0)
        return 0;
    // Leaves the caller an empty string if the window procedure writes nothing.
    out[0] = 0;
    return (int16_t)SendMessage(hwnd, WM_GETTEXT, (WPARAM)room, (LPARAM)out);
}

int16_t WINAPI GetWindowTextLength(HWND hwnd) {
    return (int16_t)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
}

LONG WINAPI GetWindowLong(HWND hwnd, int16_t index) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE: return (LONG)w->style;
    case GWL_EXSTYLE: return (LONG)w->exStyle;
    case GWL_WNDPROC: return 0; // an address does not fit
    default: {
        DWORD v;
        // v is set only when all four bytes lie inside the extra bytes: index 4 needs at least 8
        // of them.
        return ReadExtra(w->extra, index, 4, &v) ? (LONG)v : 0;
    }
    }
}

LONG WINAPI SetWindowLong(HWND hwnd, int16_t index, LONG value) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Visibility changes only through ShowWindow; the rest is taken as given.
        w->style = ((DWORD)value & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        return old;
    case GWL_EXSTYLE: w->exStyle = (DWORD)value; return old;
    case GWL_WNDPROC: return 0;
    // A refused write returns 0, which a caller cannot tell from an old value of 0.
    default: return WriteExtra(w->extra, index, 4, (DWORD)value) ? old : 0;
    }
}

WORD WINAPI GetWindowWord(HWND hwnd, int16_t index) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return w->parent ? w->parent : w->owner;
    case GWW_ID: return w->id;
    default: {
        DWORD v;
        return ReadExtra(w->extra, index, 2, &v) ? (WORD)v : 0;
    }
    }
}

WORD WINAPI SetWindowWord(HWND hwnd, int16_t index, WORD value) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
    case GWW_HINSTANCE: w->instance = value; return old;
    case GWW_ID: w->id = value; return old;
    case GWW_HWNDPARENT:
        // A child keeps its parent, and the call only reports it. For a top-level window the new
        // owner is the top-level window of the one named, so naming a control makes its dialog's
        // top-level window the owner; an unknown handle clears the owner.
        if (!w->parent)
            w->owner = Find(value) ? TopLevelOf(value) : 0;
        return old;
    default: return WriteExtra(w->extra, index, 2, value) ? old : 0;
    }
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    return w->parent ? w->parent : w->owner;
}

HWND WINAPI GetWindow(HWND hwnd, UINT relation) {
    Window* w = Find(hwnd);
    if (!w)
        return 0;
    // Unlike GetParent, this gives 0 for a child window rather than its parent.
    if (relation == GW_OWNER)
        return w->parent ? 0 : w->owner;
    if (relation == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    // Siblings are kept top first, so GW_HWNDFIRST is the topmost and GW_HWNDNEXT the one just
    // below.
    const std::vector<HWND>& list = w->parent ? Find(w->parent)->children : S().topLevels;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 < list.end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it > list.begin() ? *(it - 1) : 0;
    default: return 0;
    }
}

HWND WINAPI GetDlgItem(HWND dialog, int16_t id) {
    Window* w = Find(dialog);
    if (!w)
        return 0;
    for (HWND c : w->children)
        if (Find(c) && Find(c)->id == (WORD)id)
            return c;
    return 0;
}

int16_t WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->parent ? (int16_t)w->id : 0;
}

// Metrics of a VGA screen; the screen's own size comes from the display.
int16_t WINAPI GetSystemMetrics(int16_t index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return (int16_t)ScreenWidth();
    case SM_CYSCREEN: return (int16_t)ScreenHeight();
    // The screen less the 20 rows of a caption: 480 gives 460, and a height under 20 gives 0.
    case SM_CYFULLSCREEN: return (int16_t)std::max(ScreenHeight() - 20, 0);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_PENWINDOWS: return (int16_t)platform::PenModuleHandle();
    default: return 0;
    }
}
