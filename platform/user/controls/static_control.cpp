// STATIC: text labels, icons, and filled or framed rectangles.
#include "platform/user/controls/control_data.h"
#include "platform/user/controls/control_look.h"
#include "platform/user/controls/control_procs.h"

#include <win16/resources.h>

#include <cstdlib>
#include <string>

namespace platform::controls {
namespace {

// One per control, kept in `states` from WM_NCCREATE to WM_NCDESTROY. Both handles are borrowed:
// nothing here destroys the font or the icon, and an icon of 0 paints as bare background.
struct StaticState {
    HFONT font = 0;
    HICON icon = 0;
};

const PerWindow<StaticState> states;

// The low four bits hold the kind as a number, not as flags, so it is compared with ==. A style
// ending in 0x82 gives 2, SS_RIGHT, with SS_NOPREFIX (0x80) masked away.
DWORD Kind(HWND hwnd) {
    return (DWORD)GetWindowLong(hwnd, GWL_STYLE) & 0x0F;
}

bool IsTextKind(DWORD kind) {
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP;
}

// The icon the window text names: a resource name, "#number", or an ordinal handed over as
// MAKEINTRESOURCE; the module is the one that creates the control.
HICON IconNamed(HINSTANCE instance, LPCSTR name) {
    if (name == nullptr)
        return 0;
    // This test has to come before name[0] is read: an ordinal is a small number in a pointer's
    // place, not an address.
    if (IS_INTRESOURCE(name))
        return LoadIcon(instance, name);
    if (name[0] == 0)
        return 0;
    // "#12" skips the '#', parses 12 and loads the icon with ordinal 12.
    if (name[0] == '#')
        return LoadIcon(instance, MAKEINTRESOURCE(std::atoi(name + 1)));
    return LoadIcon(instance, name);
}

// An icon control is as big as its icon, wherever the template placed it.
void FitToIcon(HWND hwnd) {
    // SWP_NOMOVE makes the two zeros for the position count for nothing. The size is the system's
    // icon size, not one read from the icon itself.
    SetWindowPos(hwnd, 0, 0, 0, (int16_t)GetSystemMetrics(SM_CXICON),
                 (int16_t)GetSystemMetrics(SM_CYICON), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT TextFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (style & 0x0F) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    // SS_LEFT comes here and wraps at word breaks, unlike the two single-line kinds above.
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

void PaintText(HWND hwnd, HDC dc, const StaticState& state, const RECT& rc) {
    HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_STATIC);
    FillRect(dc, &rc, brush);
    HFONT old = SelectControlFont(dc, state.font);
    SetLabelColour(dc, Enabled(hwnd));
    SetBkMode(dc, TRANSPARENT);
    // One more than the length leaves room for the terminator: "Name" needs 5 characters, and n
    // comes back as 4, so the terminator is not drawn.
    std::string text(GetWindowTextLength(hwnd) + 1u, '\0');
    int16_t n = GetWindowText(hwnd, text.data(), (int16_t)text.size());
    RECT box = rc;
    DrawText(dc, text.c_str(), n, &box, TextFormat((DWORD)GetWindowLong(hwnd, GWL_STYLE)));
    // The control's font must not stay selected, as its owner may delete it later.
    SelectObject(dc, old);
}

void PaintShape(HDC dc, DWORD kind, const RECT& rc) {
    // The white kinds, and any kind not named elsewhere, fall through to COLOR_WINDOW.
    int16_t colour = kind == SS_BLACKRECT || kind == SS_BLACKFRAME ? COLOR_WINDOWFRAME
                     : kind == SS_GRAYRECT || kind == SS_GRAYFRAME ? COLOR_BACKGROUND
                                                                   : COLOR_WINDOW;
    if (kind == SS_BLACKRECT || kind == SS_GRAYRECT || kind == SS_WHITERECT)
        FillSysColor(dc, rc, colour);
    else
        EdgeLines(dc, rc, GetSysColor(colour), GetSysColor(colour));
}

void Paint(HWND hwnd, const StaticState& state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    DWORD kind = Kind(hwnd);
    if (kind == SS_ICON) {
        HBRUSH brush = ControlBrush(hwnd, dc, CTLCOLOR_STATIC);
        FillRect(dc, &rc, brush);
        // Without an icon the background still has to be filled, because WM_ERASEBKGND left it
        // alone.
        if (state.icon)
            DrawIcon(dc, 0, 0, state.icon);
    } else if (IsTextKind(kind)) {
        PaintText(hwnd, dc, state, rc);
    } else {
        PaintShape(dc, kind, rc);
    }
    EndPaint(hwnd, &ps);
}

// Hands the old icon back to the caller, who still has charge of it. Setting 0 clears the picture
// but leaves the control's size as it was.
LRESULT SetIcon(HWND hwnd, StaticState& state, HICON icon) {
    HICON previous = state.icon;
    state.icon = icon;
    if (icon)
        FitToIcon(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

} // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The local shared_ptr keeps the state alive until this call returns, even if a nested message
    // destroys the window and drops the entry.
    std::shared_ptr<StaticState> state =
        message == WM_NCCREATE ? states.Create(hwnd) : states.Get(hwnd);
    if (!state)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        const CREATESTRUCT* cs = (const CREATESTRUCT*)lParam;
        // The assignment inside the condition is intended: a name that loads nothing leaves icon
        // at 0 and the control at its template size.
        if (Kind(hwnd) == SS_ICON && (state->icon = IconNamed(cs->hInstance, cs->lpszName)))
            FitToIcon(hwnd);
        return 0;
    }
    case WM_NCDESTROY: states.Drop(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: Paint(hwnd, *state); return 0;
    case WM_ERASEBKGND: return 1; // painted whole in WM_PAINT
    case WM_SETTEXT: {
        // An icon control's text names its icon, so new text is accepted but neither stored nor
        // drawn.
        if (Kind(hwnd) == SS_ICON)
            return TRUE;
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFONT:
        state->font = (HFONT)wParam;
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return state->font;
    case STM_SETICON: return Kind(hwnd) == SS_ICON ? SetIcon(hwnd, *state, (HICON)wParam) : 0;
    case STM_GETICON: return state->icon;
    case WM_GETDLGCODE: return DLGC_STATIC;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
