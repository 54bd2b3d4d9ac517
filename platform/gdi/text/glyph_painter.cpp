// Glyph runs on device surfaces.
#include "platform/gdi/text/glyph_painter.h"

#include "platform/gdi/dc_state.h"
#include "platform/gdi/rect_math.h"
#include "platform/gdi/screen.h"

#include <algorithm>
#include <climits>

namespace platform {

namespace {

DamageRect GlyphBox(const Glyph& g, int penX, int top) {
    int left = penX + g.left, y = top + g.top;
    return DamageRect{left, y, left + g.width, y + g.height};
}

// An empty rectangle adds nothing. Otherwise the zero box Run starts from, or a blank glyph, would
// stretch the result to a place where nothing is drawn.
DamageRect Union(const DamageRect& a, const DamageRect& b) {
    if (RectEmpty(a))
        return b;
    if (RectEmpty(b))
        return a;
    return DamageRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

// Draws the part of the glyph inside one clip piece. Pixels without ink are left alone, so the
// background shows through.
void Blit(const DeviceContextObject& dc, const Glyph& g, const DamageRect& box,
          const DamageRect& piece, uint32_t ink) {
    DamageRect on = IntersectRects(box, piece);
    if (RectEmpty(on))
        return;
    const int n = on.right - on.left;
    for (int y = on.top; y < on.bottom; ++y) {
        // The source offset is taken from the unclipped box: a box starting at 10 with a piece
        // starting at 13 skips three columns of each row.
        const uint8_t* bits =
            g.bits.data() + (size_t)(y - box.top) * g.width + (on.left - box.left);
        uint32_t* row = dc.pixels + (size_t)y * dc.stride + on.left;
        for (int i = 0; i < n; ++i) {
            if (bits[i])
                row[i] = ink;
        }
    }
}

} // namespace

// Walks the run twice: first to render missing glyphs and unite their boxes, then once per clip
// piece to draw. Both walks must move the pen alike, or glyphs would fall outside the united box.
void GlyphPainter::Run(int x, int y, const uint8_t* text, int n, const int16_t* advances) const {
    DamageRect box{0, 0, 0, 0};
    int pen = x;
    for (int i = 0; i < n; ++i) {
        const Glyph& g = GlyphOf(font, text[i]);
        box = Union(box, GlyphBox(g, pen, y));
        pen += advances != nullptr ? advances[i] : g.advance;
    }
    if (limit != nullptr)
        box = IntersectRects(box, *limit);
    if (RectEmpty(box))
        return;
    ForEachClipPiece(dc, box, [&](const DamageRect& piece) {
        int p = x;
        for (int i = 0; i < n; ++i) {
            // The first walk has called GlyphOf for each byte, so the array can be read directly.
            const Glyph& g = font.glyphs[text[i]];
            Blit(dc, g, GlyphBox(g, p, y), piece, ink);
            p += advances != nullptr ? advances[i] : g.advance;
        }
        MarkDrawn(dc, piece);
    });
}

void GlyphPainter::Fill(const DamageRect& r, uint32_t pixel) const {
    FillDeviceRect(dc, limit != nullptr ? IntersectRects(r, *limit) : r, pixel);
}

void GlyphPainter::Line(int x0, int x1, int y) const {
    Fill(DamageRect{x0, y, x1, y + 1}, ink);
}

void GlyphPainter::Decorations(const LOGFONT& logfont, int x, int y, int width) const {
    if (logfont.lfUnderline)
        Line(x, x + width, y + font.ascent + 1);
    // Three tenths of the em above the baseline, rounded: an em of 16 gives 53 / 10, so 5 rows.
    if (logfont.lfStrikeOut)
        Line(x, x + width, y + font.ascent - (font.em * 3 + 5) / 10);
}

} // namespace platform
