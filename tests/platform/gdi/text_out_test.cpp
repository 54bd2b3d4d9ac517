// TextOut, ExtTextOut and GetTextExtent: where the ink goes, what the background does, clipping,
// origins, damage and the order against queued pixels.
#include "tests/platform/gdi/text_fixture.h"

#include "platform/gdi/gdi_internal.h"

namespace platform {
namespace {

// Draws short strings in strong colours on the fixture's grey paper, then counts pixels of each
// colour and measures the box of everything that is no longer paper. Expected positions come from
// the measured text extent and line height, not from fixed glyph shapes, so most checks hold
// whichever font the host supplies. Each colour appears twice below, as the COLORREF given to GDI
// and as the pixel read back from the screen, because the two order their bytes differently.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr uint32_t kRedPixel = 0x00FF0000;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr uint32_t kBluePixel = 0x000000FF;

TEST_F(TextTest, ExtentsAddUpOverAString) {
    for (HGDIOBJ font :
         {GetStockObject(SYSTEM_FONT), (HGDIOBJ)DialogFont(), GetStockObject(ANSI_FIXED_FONT)}) {
        SelectObject(dc, font);
        for (const char* text : {"Set Password...", "OK", "Narrow Sources", "\xC9t\xE9 \x80"}) {
            int sum = 0;
            for (const char* p = text; *p; ++p) {
                // Width measures with strlen, so each single character needs its own terminated
                // string.
                char one[2] = {*p, 0};
                EXPECT_GT(Width(dc, one), 0) << "'" << one << "'";
                sum += Width(dc, one);
            }
            // Equal sums mean that no kerning or rounding takes place between characters.
            EXPECT_EQ(Width(dc, text), sum) << text;
            // The extent's high word is the height, which is the font's line height even for a
            // single character.
            EXPECT_EQ(HIWORD(GetTextExtent(dc, text, 1)), LineHeight(dc));
        }
        EXPECT_EQ(LOWORD(GetTextExtent(dc, "", 0)), 0);
    }
}

TEST_F(TextTest, TransparentTextInksOnlyInsideItsExtent) {
    SelectObject(dc, DialogFont());
    SetTextColor(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(dc, 10, 20, "Density:", 8));
    DamageRect extent{10, 20, 10 + Width(dc, "Density:"), 20 + LineHeight(dc)};
    DamageRect inked = BoundsNot(kPaper);
    EXPECT_GT(Count(kRedPixel, extent), 20);
    EXPECT_EQ(Count(kRedPixel), Count(kRedPixel, extent));         // no ink outside
    // Ink and paper together must make up all 240 x 80 = 19200 pixels, so a glyph edge blended
    // from both colours would fail here.
    EXPECT_EQ(Count(kPaper), kWidth * kHeight - Count(kRedPixel)); // only ink changed
    EXPECT_GE(inked.left, extent.left);
    EXPECT_LE(inked.right, extent.right);
    EXPECT_GE(inked.top, extent.top);
    EXPECT_LE(inked.bottom, extent.bottom);
}

TEST_F(TextTest, OpaqueTextFillsItsCellWithTheBackground) {
    SelectObject(dc, DialogFont());
    SetTextColor(dc, kRed);
    SetBkColor(dc, kBlue);
    ASSERT_EQ(GetBkMode(dc), OPAQUE);
    ASSERT_TRUE(TextOut(dc, 10, 20, "Speed", 5));
    DamageRect cell{10, 20, 10 + Width(dc, "Speed"), 20 + LineHeight(dc)};
    int area = (cell.right - cell.left) * (cell.bottom - cell.top);
    EXPECT_GT(Count(kRedPixel, cell), 10);
    // In opaque mode the cell holds ink or background and no paper at all.
    EXPECT_EQ(Count(kRedPixel, cell) + Count(kBluePixel, cell), area);
    EXPECT_EQ(BoundsNot(kPaper).left, cell.left);
    EXPECT_EQ(BoundsNot(kPaper).right, cell.right);
    EXPECT_EQ(BoundsNot(kPaper).bottom, cell.bottom);
}

TEST_F(TextTest, TextFollowsTheOriginAndStaysInTheClip) {
    // The fixture's context covers the whole screen, so it is replaced by one with its own origin
    // and clip.
    DeleteScreenDC(dc);
    // A window at (30, 10) of which only the left 20 pixels show.
    dc = CreateScreenDC(30, 10, {{30, 10, 50, 40}});
    SelectObject(dc, DialogFont());
    SetTextColor(dc, kRed);
    SetBkColor(dc, kBlue);
    ASSERT_TRUE(TextOut(dc, 0, 0, "Wide Sources", 12));
    // Text at (0,0) lands on the origin (30,10). The clip is given in screen coordinates, so its
    // right edge stays at 50.
    EXPECT_EQ(BoundsNot(kPaper).left, 30);
    EXPECT_EQ(BoundsNot(kPaper).top, 10);
    EXPECT_EQ(BoundsNot(kPaper).right, 50);
    EXPECT_GT(Count(kRedPixel), 0);
}

TEST_F(TextTest, ExtTextOutOpaqueFillsTheRectangleAndClippedCutsTheText) {
    SelectObject(dc, DialogFont());
    SetTextColor(dc, kRed);
    SetBkColor(dc, kBlue);
    // The background mode is transparent, so the blue can only come from ETO_OPAQUE filling the
    // rectangle.
    SetBkMode(dc, TRANSPARENT);
    RECT r{5, 5, 40, 30};
    ASSERT_TRUE(
        ExtTextOut(dc, 10, 10, ETO_OPAQUE | ETO_CLIPPED, &r, "Streams and bands", 17, nullptr));
    DamageRect box{5, 5, 40, 30};
    EXPECT_EQ(BoundsNot(kPaper).left, 5);
    EXPECT_EQ(BoundsNot(kPaper).top, 5);
    EXPECT_EQ(BoundsNot(kPaper).right, 40);
    EXPECT_EQ(BoundsNot(kPaper).bottom, 30);
    // All 35 x 25 = 875 pixels of the rectangle are ink or fill.
    EXPECT_EQ(Count(kRedPixel, box) + Count(kBluePixel, box), 35 * 25);

    // Unclipped, the text runs on past the rectangle it filled.
    SetUp();
    // Calling SetUp again restored the paper and made a new device context, so the font, colour
    // and mode have to be set once more.
    SelectObject(dc, DialogFont());
    SetTextColor(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(ExtTextOut(dc, 10, 10, ETO_OPAQUE, &r, "Streams and bands", 17, nullptr));
    EXPECT_GT(BoundsNot(kPaper).right, 40);
}

TEST_F(TextTest, ExtTextOutSpacesCharactersByItsWidths) {
    SelectObject(dc, DialogFont());
    SetTextColor(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    // Each entry is the distance from one character's origin to the next, replacing the font's own
    // widths.
    int16_t dx[3] = {30, 30, 30};
    ASSERT_TRUE(ExtTextOut(dc, 0, 0, 0, nullptr, "III", 3, dx));
    DamageRect ink = BoundsNot(kPaper);
    // Three narrow strokes 30 pixels apart.
    EXPECT_GE(ink.right - ink.left, 60);
    // The origins are at 0, 30 and 60, so the ink spans at least 60 pixels and at most one more
    // character width.
    EXPECT_LE(ink.right - ink.left, 60 + Width(dc, "I"));
    // Columns 8 to 21 past the first stroke lie well before the second one at about 30, so they
    // must hold no ink.
    EXPECT_EQ(Count(kRedPixel, {ink.left + 8, 0, ink.left + 22, kHeight}), 0);
}

TEST_F(TextTest, TextOnAMonochromeBitmapIsBlackAndWhite) {
    HDC memory = CreateCompatibleDC(0);
    // A new memory context holds a monochrome bitmap, so a bitmap compatible with it is monochrome
    // too. Made from the screen's context it would be in colour.
    HBITMAP mono = CreateCompatibleBitmap(memory, 60, 16);
    SelectObject(memory, mono);
    SelectObject(memory, DialogFont());
    // Neither grey can be stored in one bit per pixel, so both must end up as pure black or pure
    // white.
    SetTextColor(memory, RGB(40, 40, 40));
    SetBkColor(memory, RGB(230, 230, 230));
    ASSERT_TRUE(TextOut(memory, 0, 0, "Help", 4));
    int black = 0, white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF c = GetPixel(memory, (int16_t)x, (int16_t)y);
            black += c == RGB(0, 0, 0);
            white += c == RGB(255, 255, 255);
        }
    EXPECT_EQ(black + white, 60 * 16);
    // The bitmap is black outside the text cell, which is taken as 13 rows high. If the word were
    // 20 pixels wide, 960 - 260 = 700 pixels would be black without any ink, and more than 710
    // would be needed.
    EXPECT_GT(black, 10 + (60 * 16 - Width(memory, "Help") * 13)); // ink, and the paper around
    DeleteDC(memory);
}

TEST_F(TextTest, TextIsRecordedAsDamage) {
    ClearScreenDamage();
    SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(dc, 50, 30, "Random", 6));
    DamageRect ink = BoundsNot(kPaper);
    const Damage& damage = ScreenDamage();
    ASSERT_FALSE(damage.rects.empty());
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            // Paper between the strokes need not be covered; only pixels that really changed must
            // be in the damage.
            if (At(x, y) == kPaper)
                continue;
            bool covered = false;
            // Only rectangles are searched, so text recorded as single points would not pass.
            for (const DamageRect& r : damage.rects)
                covered |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ASSERT_TRUE(covered) << x << "," << y;
        }
}

// A pixel queued before the text is written before it, so the text lands on top.
TEST_F(TextTest, TextDrawsOverPixelsQueuedBeforeIt) {
    SelectObject(dc, DialogFont());
    // The background mode is left opaque, so the whole text cell, not just the strokes, must cover
    // the green row.
    SetBkColor(dc, kBlue);
    for (int x = 0; x < 40; ++x)
        SetPixel(dc, (int16_t)x, 5, RGB(0, 255, 0));
    ASSERT_TRUE(TextOut(dc, 0, 0, "Bands", 5));
    int width = Width(dc, "Bands");
    EXPECT_EQ(Count(0x0000FF00, {0, 5, width, 6}), 0);
    // Green pixels right of the cell survive, which needs the word to be no wider than the 40
    // pixels queued.
    EXPECT_EQ(Count(0x0000FF00, {width, 5, 40, 6}), 40 - width);
}

TEST_F(TextTest, BadArgumentsFail) {
    EXPECT_FALSE(TextOut(0, 0, 0, "OK", 2));
    EXPECT_FALSE(TextOut(dc, 0, 0, nullptr, 2));
    EXPECT_FALSE(TextOut(dc, 0, 0, "OK", -1));
    // Empty text is not an error; it succeeds and draws nothing.
    EXPECT_TRUE(TextOut(dc, 0, 0, "", 0));
    TEXTMETRIC tm{};
    EXPECT_FALSE(GetTextMetrics(0, &tm));
    EXPECT_EQ(GetTextExtent(0, "OK", 2), 0u);
    // BoundsNot gives an empty box with right at 0 when the screen is still all paper, so none of
    // these calls drew anything.
    EXPECT_EQ(BoundsNot(kPaper).right, 0);
}

} // namespace
} // namespace platform
