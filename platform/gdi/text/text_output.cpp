// TextOut and ExtTextOut.
#include "platform/gdi/dc_state.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/text/font_objects.h"
#include "platform/gdi/text/glyph_painter.h"
#include "win16/gdi.h"

using namespace platform;

namespace {

// Must add up the same advances by which GlyphPainter::Run moves its pen, or the background and
// underline would not match the text's length.
int RunWidth(SizedFont& font, const uint8_t* text, int n, const int16_t* dx) {
    if (dx == nullptr)
        return TextWidth(font, text, n);
    int width = 0;
    for (int i = 0; i < n; ++i)
        width += dx[i];
    return width;
}

// Logical and device units are the same size here, so conversion is only a shift by the DC's
// origin.
DamageRect DeviceRectOf(const DeviceContextObject& dc, const RECT& r) {
    return DamageRect{r.left + dc.originX, r.top + dc.originY, r.right + dc.originX,
                      r.bottom + dc.originY};
}

} // namespace

// ETO_OPAQUE fills lprc with the background colour whatever the mode; ETO_CLIPPED keeps the
// text inside lprc. In OPAQUE mode the text's cells are filled as well, as TextOut fills them.
BOOL WINAPI ExtTextOut(HDC hdc, int16_t nXStart, int16_t nYStart, UINT fuOptions,
                       const RECT FAR* lprc, LPCSTR lpszString, UINT cbString, int16_t FAR* lpDx) {
    DeviceContextObject* dc = Lookup<DeviceContextObject>(hdc);
    if (dc == nullptr)
        return FALSE;
    SizedFont* font = FontOfDC(*dc);
    if (font == nullptr || (lpszString == nullptr && cbString > 0))
        return FALSE;
    const auto* text = reinterpret_cast<const uint8_t*>(lpszString);
    // Only the low 15 bits count, which keeps n from going negative: 0x8005 draws 5 bytes.
    const int n = (int)(cbString & 0x7FFF);
    const uint32_t background = DevicePixel(*dc, dc->bkColor);
    DamageRect box{0, 0, 0, 0};
    if (lprc != nullptr)
        box = DeviceRectOf(*dc, *lprc);
    // The painter keeps a pointer to box, not a copy, so box has to stay alive and unchanged until
    // the last drawing call.
    GlyphPainter painter{*dc, *font, DevicePixel(*dc, dc->textColor),
                         lprc != nullptr && (fuOptions & ETO_CLIPPED) ? &box : nullptr};
    // Backgrounds go first, the rectangle and then the cells, because the fills would cover text
    // already drawn.
    if (lprc != nullptr && (fuOptions & ETO_OPAQUE))
        painter.Fill(box, background);
    int x = nXStart + dc->originX, y = nYStart + dc->originY;
    int width = RunWidth(*font, text, n, lpDx);
    // Passes through the painter's limit, so under ETO_CLIPPED the cells' background stops at lprc
    // as well.
    if (dc->bkMode == OPAQUE)
        painter.Fill(DamageRect{x, y, x + width, y + font->Height()}, background);
    painter.Run(x, y, text, n, lpDx);
    // Uses the width computed from lpDx when that is given, so the lines span the spaced-out text.
    painter.Decorations(FontObjectOfDC(*dc)->logfont, x, y, width);
    return TRUE;
}

BOOL WINAPI TextOut(HDC hdc, int16_t nXStart, int16_t nYStart, LPCSTR lpszString,
                    int16_t cbString) {
    // Tested before the cast: as a UINT, -1 would pass ExtTextOut's mask as 32767 bytes.
    if (cbString < 0)
        return FALSE;
    return ExtTextOut(hdc, nXStart, nYStart, 0, nullptr, lpszString, (UINT)cbString, nullptr);
}
