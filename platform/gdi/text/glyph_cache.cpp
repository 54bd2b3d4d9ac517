// Glyph pictures: hinted for a monochrome target and rendered one bit a pixel, so that text is
// as crisp as the bitmap fonts of Windows 3.1 and the same on every run.
#include "platform/gdi/text/ansi_charset.h"
#include "platform/gdi/text/sized_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

namespace platform {

namespace {

// FT_LOAD_NO_BITMAP passes over bitmaps embedded in the font, so a scalable face yields an outline
// that Synthesise can still reshape.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP;

// The slant of a synthesised italic: about 12 degrees.
constexpr FT_Fixed kShear = 0x3800;

// Must run between the load and FT_Render_Glyph, which turns the outline into a bitmap. The 64 is
// one pixel in 26.6 units, horizontal only, and Render widens the advance to match.
void Synthesise(const SizedFont& font, FT_GlyphSlot slot) {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    if (font.emboldened)
        FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    if (font.slanted) {
        // In 16.16 units kShear is 0.21875, so a point 16 pixels above the baseline moves 3.5
        // pixels right.
        FT_Matrix shear{0x10000, kShear, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
}

void CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = (uint16_t)bitmap.width;
    glyph.height = (uint16_t)bitmap.rows;
    glyph.bits.assign((size_t)glyph.width * glyph.height, 0);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        // The pitch is signed and counts padding bytes. In a mono row the high bit comes first: x
        // = 10 is bit 5 of byte 1.
        const unsigned char* row = bitmap.buffer + (ptrdiff_t)y * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x) {
            bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                               : row[x] >= 128;
            glyph.bits[(size_t)y * glyph.width + x] = ink ? 1 : 0;
        }
    }
}

void Render(SizedFont& font, uint8_t c, Glyph& glyph) {
    // Set before anything can fail, so a glyph that cannot be loaded stays blank and is not tried
    // again.
    glyph.ready = true;
    auto face = static_cast<FT_Face>(font.face);
    // Sizes share the face, so this one must be current before the load.
    FT_Activate_Size(static_cast<FT_Size>(font.size));
    uint32_t codePoint = font.oem ? OemToUnicode(c) : AnsiToUnicode(c);
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    // Rounds 26.6 to whole pixels: 480 (7.5) gives 8.
    glyph.advance = (int16_t)((slot->advance.x + 32) >> 6);
    if (font.emboldened)
        glyph.advance++;
    if (font.fixedPitch)
        glyph.advance = (int16_t)font.aveCharWidth;
    Synthesise(font, slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return;
    glyph.left = (int16_t)slot->bitmap_left;
    // bitmap_top counts up from the baseline: ascent 13 and bitmap_top 9 give row 4 of the cell.
    glyph.top = (int16_t)(font.ascent - slot->bitmap_top);
    CopyBitmap(slot->bitmap, glyph);
}

} // namespace

const Glyph& GlyphOf(SizedFont& font, uint8_t c) {
    Glyph& glyph = font.glyphs[c];
    if (!glyph.ready) [[unlikely]]
        Render(font, c, glyph);
    return glyph;
}

int TextWidth(SizedFont& font, const uint8_t* text, int n) {
    int width = 0;
    for (int i = 0; i < n; ++i)
        width += GlyphOf(font, text[i]).advance;
    return width;
}

} // namespace platform
