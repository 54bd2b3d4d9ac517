// The look shared by the standard controls.
#include "platform/user/controls/control_look.h"
#include "platform/user/system_colours.h"

#include <win16/dialogs.h>

namespace platform::controls {

// Draws the frames, button faces, arrow and focus dots of the controls into a DC the caller
// supplies, and settles their fonts and colours. Edges and buttons are built from solid
// rectangles, which come down to this function; an empty or inverted one draws nothing, so callers
// need not check small sizes. The edge functions return the rectangle left inside, ready for the
// next layer. Functions that select a font or set a colour change the caller's DC, and only
// FontLineHeight, which makes its own, cleans up after itself.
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
    // Drawn after the top and left lines, so these two take over the shared corner pixels.
    FillSolid(dc, RECT{l, (int16_t)(b - 1), r, b}, bottomRight);
    FillSolid(dc, RECT{(int16_t)(r - 1), t, r, b}, bottomRight);
    // The corners where the two colours meet belong to the bottom-right one.
    return RECT{(int16_t)(l + 1), (int16_t)(t + 1), (int16_t)(r - 1), (int16_t)(b - 1)};
}

// Each pass draws inside the rectangle the last one returned: a width of 2 on a 10 by 10 area
// leaves 6 by 6.
RECT DrawRaisedEdge(HDC dc, const RECT& rc, int width) {
    RECT inner = rc;
    for (int i = 0; i < width; ++i)
        inner = EdgeLines(dc, inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    return inner;
}

// Replaces ink with ground on every other pixel in a checkerboard, where x + y is even: with left
// 3, row 4 starts at x 4 and row 5 at 3. Pixels of other colours stay as they are.
void GreyOut(HDC dc, const RECT& area, COLORREF ink, COLORREF ground) {
    for (int16_t y = area.top; y < area.bottom; ++y)
        for (int16_t x = (int16_t)(area.left + ((area.left + y) & 1)); x < area.right; x += 2)
            if (GetPixel(dc, x, y) == ink)
                SetPixel(dc, x, y, ground);
}

namespace {

void InvertPixel(HDC dc, int16_t x, int16_t y) {
    COLORREF c = GetPixel(dc, x, y);
    // GetPixel gives CLR_INVALID outside the clipping region. The mask keeps the high byte zero,
    // so the result is a plain RGB value, and inverting twice restores the pixel.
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
    // Each side stops short of its far corner, which the next side starts with, so no corner is
    // inverted twice. A 4 by 3 frame is walked as 3 + 2 + 3 + 2 = 10 pixels, 5 of them inverted.
    for (int16_t x = l; x < r; ++x)
        dot(x, t);
    for (int16_t y = t; y < b; ++y)
        dot(r, y);
    for (int16_t x = r; x > l; --x)
        dot(x, b);
    for (int16_t y = b; y > t; --y)
        dot(l, y);
    // For a single pixel none of the four loops runs.
    if (r == l && b == t)
        InvertPixel(dc, l, t);
}

void DrawDropArrowButton(HDC dc, const RECT& rc, bool pressed, bool enabled) {
    FillSysColor(dc, RECT{rc.left, rc.top, (int16_t)(rc.left + 1), rc.bottom}, COLOR_WINDOWFRAME);
    RECT face = {(int16_t)(rc.left + 1), rc.top, rc.right, rc.bottom};
    if (pressed) {
        // Flat, with the shadow along the top and the left.
        FillSysColor(dc, face, COLOR_BTNSHADOW);
        // Shrinking the face by one at the top and left leaves the shadow visible there when the
        // face colour is filled in.
        face.left = (int16_t)(face.left + 1);
        face.top = (int16_t)(face.top + 1);
    } else {
        // One line of highlight, two of shadow.
        face = EdgeLines(dc, face, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        // The second shadow line lies inside the first, so it is drawn in the rectangle EdgeLines
        // returned, before the face shrinks past it.
        FillSysColor(dc, RECT{face.left, (int16_t)(face.bottom - 1), face.right, face.bottom},
                     COLOR_BTNSHADOW);
        FillSysColor(dc, RECT{(int16_t)(face.right - 1), face.top, face.right, face.bottom},
                     COLOR_BTNSHADOW);
        face.right = (int16_t)(face.right - 1);
        face.bottom = (int16_t)(face.bottom - 1);
    }
    FillSysColor(dc, face, COLOR_BTNFACE);
    // A triangle seven pixels wide over a bar of the same width, centred.
    int16_t cx = (int16_t)((rc.left + rc.right) / 2 + (pressed ? 1 : 0));
    int16_t top = (int16_t)((rc.top + rc.bottom) / 2 - 3 + (pressed ? 1 : 0));
    COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
    // For a button from 100 to 118 the centre is 109, and the rows run 106 to 113, 107 to 112, 108
    // to 111 and 109 to 110, right edges excluded: 7, 5, 3 and 1 pixels. One blank row separates
    // them from the bar.
    for (int16_t row = 0; row < 4; ++row)
        FillSolid(dc,
                  RECT{(int16_t)(cx - 3 + row), (int16_t)(top + row), (int16_t)(cx + 4 - row),
                       (int16_t)(top + row + 1)},
                  ink);
    FillSolid(dc,
              RECT{(int16_t)(cx - 3), (int16_t)(top + 5), (int16_t)(cx + 4), (int16_t)(top + 6)},
              ink);
}

// Returns the font that was selected before; the caller selects it back when done. A null font
// stands for the system font.
HFONT SelectControlFont(HDC dc, HFONT font) {
    return (HFONT)SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
}

// Asks the parent of a child window through WM_CTLCOLOR, whose handler may also set the DC's text
// and background colours. Without a parent's brush, the window colours are set here along with the
// brush, so text and ground match. The caller must not delete the brush.
HBRUSH ControlBrush(HWND control, HDC dc, UINT kind) {
    HWND parent = GetParent(control);
    HBRUSH brush = 0;
    if (parent && (GetWindowLong(control, GWL_STYLE) & WS_CHILD))
        brush = (HBRUSH)SendMessage(parent, WM_CTLCOLOR, (WPARAM)dc, MAKELPARAM(control, kind));
    if (brush == 0) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        brush = user::SysColorBrush(COLOR_WINDOW);
    }
    return brush;
}

void SetLabelColour(HDC dc, bool enabled) {
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
}

int16_t LineHeight(HDC dc) {
    TEXTMETRIC tm{};
    // A usable height even when the metrics cannot be read.
    if (!GetTextMetrics(dc, &tm))
        return 16;
    return tm.tmHeight;
}

int16_t FontLineHeight(HFONT font) {
    HDC dc = CreateCompatibleDC(0);
    HFONT old = SelectControlFont(dc, font);
    int16_t height = LineHeight(dc);
    // The font is taken out of the DC before the DC is deleted, so it is no longer in use there
    // and its owner can delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return height;
}

} // namespace platform::controls
