// The spin control's look: the edit field of Windows 3.1 (a frame line around a window-coloured
// field, the number at its left in the dialog's font, shown selected when the focus comes to it and
// with a caret while a number is typed)
// with two small push buttons stacked at its right end, each with a black arrow that turns grey
// when the control is disabled and moves in while its button is held down.
#include "platform/tovrik2/spin_state.h"
#include "platform/user/controls/control_look.h"

#include <algorithm>
#include <initializer_list>

namespace platform {

namespace {

const int TextMargin = 2; // pixels between the field's frame and the number

// A one-pixel outline of `r`.
void Frame(HDC dc, const RECT& r, COLORREF colour) {
    controls::FillSolid(dc, r.left, r.top, r.right, r.top + 1, colour);
    controls::FillSolid(dc, r.left, r.bottom - 1, r.right, r.bottom, colour);
    controls::FillSolid(dc, r.left, r.top, r.left + 1, r.bottom, colour);
    controls::FillSolid(dc, r.right - 1, r.top, r.right, r.bottom, colour);
}

// A small filled triangle pointing up or down, centred in `box` and moved by `shift`.
void DrawArrowGlyph(HDC dc, const RECT& box, bool up, int shift, COLORREF colour) {
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    int rows = std::clamp(std::min(width / 2 - 1, height - 2), 1, 3);
    int middle = box.left + width / 2 + shift;
    int top = box.top + (height - rows) / 2 + shift;
    for (int row = 0; row < rows; ++row) {
        int half = up ? row : rows - 1 - row;
        controls::FillSolid(dc, middle - half, top + row, middle + half + 1, top + row + 1, colour);
    }
}

// One arrow button: a black outline around a face with a light edge at its top and left and a
// shadow at its bottom and right, or only the shadow's line at the top and left while pressed.
void DrawArrowButton(HDC dc, const RECT& r, bool up, bool pressed, bool enabled) {
    Frame(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    RECT face = {(int16_t)(r.left + 1), (int16_t)(r.top + 1), (int16_t)(r.right - 1),
                 (int16_t)(r.bottom - 1)};
    controls::FillSolid(dc, face.left, face.top, face.right, face.bottom,
                        GetSysColor(COLOR_BTNFACE));
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
        controls::FillSolid(dc, face.left, face.top, face.right, face.top + 1, shadow);
        controls::FillSolid(dc, face.left, face.top, face.left + 1, face.bottom, shadow);
    } else {
        COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        controls::FillSolid(dc, face.left, face.top, face.right - 1, face.top + 1, light);
        controls::FillSolid(dc, face.left, face.top, face.left + 1, face.bottom - 1, light);
        controls::FillSolid(dc, face.left, face.bottom - 1, face.right, face.bottom, shadow);
        controls::FillSolid(dc, face.right - 1, face.top, face.right, face.bottom, shadow);
    }
    COLORREF ink = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_BTNSHADOW);
    DrawArrowGlyph(dc, face, up, pressed ? 1 : 0, ink);
}

// How the number shows: as it is; selected, as when the focus comes to the field (typing
// replaces it); or being typed, with a steady caret after it, drawn by the control itself as the
// edit fields do.
enum class NumberLook { Plain, Selected, Typing };

// The number at the field's left, vertically centred, in the control's font.
void DrawNumber(HDC dc, const RECT& inner, HFONT font, int number, COLORREF ink, NumberLook look) {
    char text[8];
    int16_t length = wsprintf(text, "%d", number);
    HGDIOBJ oldFont = SelectObject(dc, font != 0 ? font : GetStockObject(SYSTEM_FONT));
    RECT where = inner;
    where.left = (int16_t)(where.left + TextMargin);
    DWORD extent = GetTextExtent(dc, text, length);
    int height = HIWORD(extent);
    int top = std::max<int>(inner.top + (inner.bottom - inner.top - height) / 2, inner.top);
    int bottom = std::min<int>(top + height, inner.bottom);
    int end = where.left + LOWORD(extent);
    if (look == NumberLook::Selected)
        controls::FillSolid(dc, where.left, top, end, bottom, GetSysColor(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    DrawText(dc, text, length, &where, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (look == NumberLook::Typing && end < inner.right)
        controls::FillSolid(dc, end, top, end + 1, bottom, ink);
    if (oldFont != 0)
        SelectObject(dc, oldFont);
}

void DrawField(HDC dc, HWND spin, const SpinState& s) {
    RECT field = SpinFieldRect(spin);
    Frame(dc, field, GetSysColor(COLOR_WINDOWFRAME));
    RECT inner = {(int16_t)(field.left + 1), (int16_t)(field.top + 1), (int16_t)(field.right - 1),
                  (int16_t)(field.bottom - 1)};
    controls::FillSolid(dc, inner.left, inner.top, inner.right, inner.bottom,
                        GetSysColor(COLOR_WINDOW));
    bool enabled = IsWindowEnabled(spin) != 0;
    bool focused = enabled && GetFocus() == spin;
    NumberLook look = !focused       ? NumberLook::Plain
                      : s.typed >= 0 ? NumberLook::Typing
                                     : NumberLook::Selected;
    int number = s.typed >= 0 ? s.typed : s.value;
    COLORREF ink = !enabled                       ? GetSysColor(COLOR_GRAYTEXT)
                   : look == NumberLook::Selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                  : GetSysColor(COLOR_WINDOWTEXT);
    DrawNumber(dc, inner, s.font, number, ink, look);
}

} // namespace

void PaintSpin(HWND spin) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(spin, &ps);
    if (dc == 0)
        return;
    SpinState s = ReadSpinState(spin);
    DrawField(dc, spin, s);
    bool enabled = IsWindowEnabled(spin) != 0;
    for (SpinArrow arrow : {SpinArrow::Up, SpinArrow::Down})
        DrawArrowButton(dc, SpinArrowRect(spin, arrow), arrow == SpinArrow::Up,
                        s.pressed == arrow && s.pressedShown, enabled);
    EndPaint(spin, &ps);
}

} // namespace platform
