// The 3-D look of Windows 3.1 shared by the standard controls.
#include "platform/user/controls/control_look.h"

#include <win16/dialogs.h>

namespace platform::controls {

void FillSolid(HDC dc, const RECT& rc, COLORREF colour) {
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

void FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    FillSolid(dc, RECT{(int16_t)left, (int16_t)top, (int16_t)right, (int16_t)bottom}, colour);
}

void FillSysColor(HDC dc, const RECT& rc, int16_t sysColor) {
    FillSolid(dc, rc, GetSysColor(sysColor));
}

RECT EdgeLines(HDC dc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight) {
    int16_t l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    FillSolid(dc, RECT{l, t, r, (int16_t)(t + 1)}, topLeft);
    FillSolid(dc, RECT{l, t, (int16_t)(l + 1), b}, topLeft);
    FillSolid(dc, RECT{l, (int16_t)(b - 1), r, b}, bottomRight);
    FillSolid(dc, RECT{(int16_t)(r - 1), t, r, b}, bottomRight);
    // The corners where the two colours meet belong to the bottom-right one.
    return RECT{(int16_t)(l + 1), (int16_t)(t + 1), (int16_t)(r - 1), (int16_t)(b - 1)};
}

RECT DrawRaisedEdge(HDC dc, const RECT& rc, int width) {
    RECT inner = rc;
    for (int i = 0; i < width; ++i)
        inner = EdgeLines(dc, inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    return inner;
}

RECT DrawSunkenEdge(HDC dc, const RECT& rc) {
    RECT inner = EdgeLines(dc, rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    return EdgeLines(dc, inner, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_BTNFACE));
}

namespace {

void InvertPixel(HDC dc, int16_t x, int16_t y) {
    COLORREF c = GetPixel(dc, x, y);
    if (c != CLR_INVALID)
        SetPixel(dc, x, y, ~c & 0x00FFFFFF);
}

} // namespace

void DrawFocusFrame(HDC dc, const RECT& rc) {
    if (rc.right - rc.left < 1 || rc.bottom - rc.top < 1)
        return;
    // Walk the outline once, inverting every other pixel, so the dots keep their rhythm round
    // the corners.
    int16_t l = rc.left, t = rc.top, r = (int16_t)(rc.right - 1), b = (int16_t)(rc.bottom - 1);
    int n = 0;
    auto dot = [&](int16_t x, int16_t y) {
        if ((n++ & 1) == 0)
            InvertPixel(dc, x, y);
    };
    for (int16_t x = l; x < r; ++x)
        dot(x, t);
    for (int16_t y = t; y < b; ++y)
        dot(r, y);
    for (int16_t x = r; x > l; --x)
        dot(x, b);
    for (int16_t y = b; y > t; --y)
        dot(l, y);
    if (r == l && b == t)
        InvertPixel(dc, l, t);
}

void DrawDropArrowButton(HDC dc, const RECT& rc, bool pressed, bool enabled) {
    RECT face = rc;
    if (pressed) {
        face = EdgeLines(dc, face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    } else {
        face = EdgeLines(dc, face, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWFRAME));
        face = EdgeLines(dc, face, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
    FillSysColor(dc, face, COLOR_BTNFACE);
    // A triangle seven pixels wide over a bar of the same width, centred.
    int16_t cx = (int16_t)((rc.left + rc.right) / 2 + (pressed ? 1 : 0));
    int16_t top = (int16_t)((rc.top + rc.bottom) / 2 - 3 + (pressed ? 1 : 0));
    COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int16_t row = 0; row < 4; ++row)
        FillSolid(dc,
                  RECT{(int16_t)(cx - 3 + row), (int16_t)(top + row), (int16_t)(cx + 4 - row),
                       (int16_t)(top + row + 1)},
                  ink);
    FillSolid(dc,
              RECT{(int16_t)(cx - 3), (int16_t)(top + 5), (int16_t)(cx + 4), (int16_t)(top + 6)},
              ink);
}

HFONT SelectControlFont(HDC dc, HFONT font) {
    return (HFONT)SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
}

HBRUSH ControlBrush(HWND control, HDC dc, UINT kind) {
    HWND parent = GetParent(control);
    HBRUSH brush = 0;
    if (parent && (GetWindowLong(control, GWL_STYLE) & WS_CHILD))
        brush = (HBRUSH)SendMessage(parent, WM_CTLCOLOR, (WPARAM)dc, MAKELPARAM(control, kind));
    if (brush == 0) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
    }
    return brush;
}

void SetLabelColour(HDC dc, bool enabled) {
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
}

int16_t LineHeight(HDC dc) {
    TEXTMETRIC tm{};
    if (!GetTextMetrics(dc, &tm))
        return 16;
    return tm.tmHeight;
}

int16_t FontLineHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(0);
    HFONT old = SelectControlFont(dc, font);
    int16_t height = LineHeight(dc);
    SelectObject(dc, old);
    DeleteDC(dc);
    return height;
}

} // namespace platform::controls
