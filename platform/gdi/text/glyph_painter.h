// Putting glyph pictures on a DC's surface: clipped to the DC (and, where asked, to one more
// rectangle), with the damage recorded as the other drawing calls record it. Coordinates are
// device coordinates; callers have written the pending pixels already (Lookup does it).
#pragma once

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/text/sized_font.h"

#include <cstdint>

namespace platform {

struct GlyphPainter {
    const DeviceContextObject& dc;
    SizedFont& font;
    uint32_t ink;                      // device pixel of the text colour
    const DamageRect* limit = nullptr; // also clip to this, when set

    // n bytes with the top-left of the first cell at (x, y). advances, when given, replace the
    // glyphs' own advances (ExtTextOut's lpDx, DrawText's expanded tabs).
    void Run(int x, int y, const uint8_t* text, int n, const int16_t* advances = nullptr) const;

    // A one-pixel line in the ink from x0 to x1 (exclusive) on row y: underlines, strike-outs.
    void Line(int x0, int x1, int y) const;

    // Fills r with `pixel` (opaque backgrounds).
    void Fill(const DamageRect& r, uint32_t pixel) const;

    // The lines lfUnderline and lfStrikeOut ask for under or through a run of `width` pixels.
    void Decorations(const LOGFONT& logfont, int x, int y, int width) const;
};

} // namespace platform
