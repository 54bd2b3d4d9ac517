/*
 * Checks the ternary raster operations and the monochrome conversions on plain arrays of pixels,
 * with no device context involved. RopIndex turns a named DWORD code into the one-byte index that
 * RopRow and the operand queries take. RopRow is compared with handwritten functions for the named
 * codes and with Rop3 for all 256 indices. Random operands come from fixed seeds, so a failure
 * repeats on the next run.
 */
#include "platform/gdi/raster_ops.h"
#include "win16/gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace platform {
namespace {

struct NamedRop {
    const char* name;
    DWORD code;
    // Works on all 32 bits of its operands at once, so a complement also sets bits that no pixel
    // uses; the caller masks the result.
    uint32_t (*expect)(uint32_t p, uint32_t s, uint32_t d);
};

// The named codes written out as the boolean functions they stand for.
const NamedRop kNamedRops[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
    {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; }},
};

TEST(RasterOps, NamedCodesComputeTheirFunctionsOnRows) {
    std::mt19937 random(7);
    const int n = 64;
    for (const NamedRop& rop : kNamedRops) {
        SCOPED_TRACE(rop.name);
        uint32_t pattern = random() & kWhitePixel;
        std::vector<uint32_t> src(n), dst(n), expect(n);
        for (int i = 0; i < n; ++i) {
            src[i] = random() & kWhitePixel;
            dst[i] = random() & kWhitePixel;
            // The expected row is computed before RopRow runs, because dst is both an operand and
            // the place of the result. The mask cuts values such as the 0xFFFFFFFF of WHITENESS
            // down to the bits a pixel may have.
            expect[i] = rop.expect(pattern, src[i], dst[i]) & kWhitePixel;
        }
        RopRow(RopIndex(rop.code), dst.data(), src.data(), pattern, n);
        EXPECT_EQ(dst, expect);
    }
}

// The loops written for common codes must agree with the general truth-table evaluation for
// every one of the 256 codes.
TEST(RasterOps, EveryCodeAgreesWithTheTruthTable) {
    std::mt19937 random(11);
    const int n = 16;
    for (int t = 0; t < 256; ++t) {
        uint32_t pattern = random() & kWhitePixel;
        std::vector<uint32_t> src(n), dst(n), expect(n);
        for (int i = 0; i < n; ++i) {
            src[i] = random() & kWhitePixel;
            dst[i] = random() & kWhitePixel;
            // Rop3's result is compared unmasked, so it and RopRow must also agree on the bits
            // outside kWhitePixel.
            expect[i] = Rop3((uint8_t)t, pattern, src[i], dst[i]);
        }
        RopRow((uint8_t)t, dst.data(), src.data(), pattern, n);
        // Stops at the first code that differs, since one broken loop could otherwise fill the
        // log.
        ASSERT_EQ(dst, expect) << "code " << t;
    }
}

TEST(RasterOps, OperandUseIsReadFromTheTable) {
    struct Case {
        DWORD code;
        // An operand counts as used when changing it alone can change the result. The index byte
        // holds one result bit for each combination of P, S and D, with D as the lowest bit of the
        // position. MERGECOPY has index 0xC0: only bits 6 and 7 are set, and they differ only in
        // D, so the destination is unused.
        bool source, pattern, dest;
    } cases[] = {
        {SRCCOPY, true, false, false},   {PATCOPY, false, true, false},
        {DSTINVERT, false, false, true}, {BLACKNESS, false, false, false},
        {PATINVERT, false, true, true},  {MERGECOPY, true, true, false},
        {SRCPAINT, true, false, true},   {PATPAINT, true, true, true},
    };
    for (const Case& c : cases) {
        uint8_t t = RopIndex(c.code);
        EXPECT_EQ(RopUsesSource(t), c.source) << std::hex << c.code;
        EXPECT_EQ(RopUsesPattern(t), c.pattern) << std::hex << c.code;
        EXPECT_EQ(RopUsesDest(t), c.dest) << std::hex << c.code;
    }
}

TEST(RasterOps, MonochromeConversions) {
    uint32_t colour[] = {0x112233, 0xFFFFFF, 0x112233, 0x000000};
    uint32_t mono[4];
    // The last argument is the background colour. Pixels equal to it become white and all others
    // black, so even 0xFFFFFF turns into 0 here.
    ColorRowToMono(colour, mono, 4, 0x112233);
    EXPECT_EQ(mono[0], kWhitePixel);
    EXPECT_EQ(mono[1], 0u);
    EXPECT_EQ(mono[2], kWhitePixel);
    EXPECT_EQ(mono[3], 0u);

    uint32_t back[4];
    // The way back takes the colour for black pixels first and the one for white pixels second:
    // mono[0] is white and gives 0x00FF00, mono[1] is black and gives 0x0000FF.
    MonoRowToColor(mono, back, 4, 0x0000FF, 0x00FF00);
    EXPECT_EQ(back[0], 0x00FF00u);
    EXPECT_EQ(back[1], 0x0000FFu);

    EXPECT_EQ(NearestMono(0x000000), 0u);
    // The switch from black to white for greys lies between 0x7F7F7F and 0x808080. One full
    // channel need not be enough: pure blue goes to black, while yellow goes to white.
    EXPECT_EQ(NearestMono(0x7F7F7F), 0u);
    EXPECT_EQ(NearestMono(0x808080), kWhitePixel);
    EXPECT_EQ(NearestMono(0xFFFF00), kWhitePixel);
    EXPECT_EQ(NearestMono(0x0000FF), 0u);
}

} // namespace
} // namespace platform
