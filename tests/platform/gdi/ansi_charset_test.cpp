// Texts are bytes of the ANSI set (Windows-1252), or of code page 437 for OEM fonts; each byte
// must reach the font as its own character.
#include "tests/platform/gdi/text_fixture.h"

#include "platform/gdi/text/ansi_charset.h"
#include "platform/gdi/text/sized_font.h"

namespace platform {
namespace {

TEST(AnsiCharset, BytesMapToTheirCharacters) {
    struct {
        uint8_t byte;
        uint32_t ansi;
        uint32_t oem;
    } cases[] = {
        {'A', 'A', 'A'},        {0x01, 0x01, 0x263A},   {0x7F, 0x7F, 0x2302},
        {0x80, 0x20AC, 0x00C7}, {0x81, 0x0081, 0x00FC}, {0x8A, 0x0160, 0x00E8},
        {0x96, 0x2013, 0x00FB}, {0x9F, 0x0178, 0x0192}, {0xA0, 0x00A0, 0x00E1},
        {0xB3, 0x00B3, 0x2502}, {0xE1, 0x00E1, 0x00DF}, {0xE9, 0x00E9, 0x0398},
        {0xFF, 0x00FF, 0x00A0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiToUnicode(c.byte), c.ansi) << (int)c.byte;
        EXPECT_EQ(OemToUnicode(c.byte), c.oem) << (int)c.byte;
    }
}

bool SamePicture(const Glyph& a, const Glyph& b) {
    return a.width == b.width && a.height == b.height && a.bits == b.bits;
}

// Every printable byte of the set has a picture of its own in the dialog font, not the box
// of a missing character (what an undefined byte, 0x81, shows).
TEST(AnsiCharset, EveryPrintableByteHasItsOwnGlyph) {
    Platform platform;
    LOGFONT lf{};
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    SizedFont* font = RealizeFont(lf);
    ASSERT_NE(font, nullptr);
    const Glyph& missing = GlyphOf(*font, 0x81);
    ASSERT_GT(missing.width, 0);
    for (int b = 0x21; b <= 0xFF; ++b) {
        if (b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D ||
            b == 0xA0 || b == 0xAD)
            continue; // no picture of its own: undefined, or a blank
        EXPECT_FALSE(SamePicture(GlyphOf(*font, (uint8_t)b), missing)) << std::hex << b;
        EXPECT_GT(GlyphOf(*font, (uint8_t)b).advance, 0) << std::hex << b;
    }
    // Distinct letters look distinct: e, e acute, e grave.
    EXPECT_FALSE(SamePicture(GlyphOf(*font, 'e'), GlyphOf(*font, 0xE9)));
    EXPECT_FALSE(SamePicture(GlyphOf(*font, 0xE8), GlyphOf(*font, 0xE9)));
}

} // namespace
} // namespace platform
