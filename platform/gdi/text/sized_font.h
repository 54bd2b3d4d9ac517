// A face at one pixel size, realised through FreeType, with its glyphs rendered once each.
//
// Everything a DC needs to measure and draw text comes from here: the cell's metrics and, for
// each of the 256 bytes of the font's character set, a monochrome picture with its advance.
// A glyph is rendered the first time it is asked for and kept for the life of the process, so
// painting the same text again allocates nothing and asks FreeType nothing.
#pragma once

#include "platform/gdi/text/font_lookup.h"
#include "win16/gdi.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

struct Glyph {
    bool ready = false;
    int16_t advance = 0; // pixels to the next character's pen position
    int16_t left = 0;    // from the pen position to the picture's first column
    int16_t top = 0;     // from the cell's top to the picture's first row
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> bits; // width * height, row by row: 1 where the glyph has ink
};

struct SizedFont {
    FaceKind kind = FaceKind::Sans;
    int em = 0;      // pixels per em: the character height
    int ascent = 0;  // cell top to baseline
    int descent = 0; // baseline to cell bottom
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    bool fixedPitch = false;
    bool emboldened = false; // the file is not bold but bold was asked for
    bool slanted = false;    // the file is upright but italic was asked for
    bool oem = false;        // bytes are code page 437, not the ANSI set
    void* face = nullptr;    // FT_Face, shared by every size of the file
    void* size = nullptr;    // FT_Size of this font
    std::array<Glyph, 256> glyphs;

    int Height() const { return ascent + descent; }
};

// The realised font for a logical font; null when no face can be had on this host (or the
// "CreateFont" fault point says so). Realised fonts are shared and live as long as the process.
SizedFont* RealizeFont(const LOGFONT& logfont);

// The picture and advance of byte c, rendered on first use.
const Glyph& GlyphOf(SizedFont& font, uint8_t c);

// Width of n bytes drawn one after the other.
int TextWidth(SizedFont& font, const uint8_t* text, int n);

} // namespace platform
