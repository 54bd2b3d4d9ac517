// BitBlt between screen and memory DCs, PatBlt's raster operations and FillRect.
#include "gdi_fixture.h"

namespace platform {
namespace {

using Clip = std::vector<DamageRect>;

// A screen whose every pixel is distinct: 0x00XXYY00 + 1.
void PaintGradient() {
    // Writes straight into the frame with a row length of 16, so it fits the 16 by 12 test screen
    // and no other. Pixel (3, 2) becomes 0x00030201.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ScreenFrame().pixels[y * 16 + x] = (uint32_t)((x << 16) | (y << 8) | 1);
}
// The value PaintGradient leaves at a position. Its low byte is 1, so even (0, 0) differs from a
// blackened pixel.
uint32_t Gradient(int x, int y) {
    return (uint32_t)((x << 16) | (y << 8) | 1);
}

// Saves a window to a memory bitmap, blackens it and restores it, first by one pixel and then as a
// whole.
TEST_F(GdiTest, SnapshotOfTheWindowAndRestoringFromIt) {
    PaintGradient();
    // The DC's origin is screen (2, 1) while its clip is given in screen coordinates, which leaves
    // a window of 12 by 9 pixels.
    HDC window = CreateScreenDC(2, 1, {{2, 1, 14, 10}});
    MemoryDC snap = MakeColorMemoryDC(12, 9);
    ASSERT_NE(snap.displaced, 0);
    ASSERT_TRUE(BitBlt(snap.dc, 0, 0, 12, 9, window, 0, 0, SRCCOPY));
    // Bitmap pixel (0, 0) comes from screen (2, 1), hence the offsets. GetPixel answers in
    // COLORREF order, with red in the low byte, so the frame's value is converted before
    // comparing.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(GetPixel(snap.dc, x, y), PixelToColorRef(Gradient(x + 2, y + 1)));

    ASSERT_TRUE(PatBlt(window, 0, 0, 12, 9, BLACKNESS));
    EXPECT_EQ(At(2, 1), 0u);
    EXPECT_EQ(At(1, 1), Gradient(1, 1)) << "outside the window";

    // One pixel back, then the whole field.
    ASSERT_TRUE(BitBlt(window, 5, 4, 1, 1, snap.dc, 5, 4, SRCCOPY));
    // Window (5, 4) plus the origin (2, 1) is screen (7, 5). Its right-hand neighbour must still
    // be black.
    EXPECT_EQ(At(7, 5), Gradient(7, 5));
    EXPECT_EQ(At(8, 5), 0u);
    ASSERT_TRUE(BitBlt(window, 0, 0, 12, 9, snap.dc, 0, 0, SRCCOPY));
    // Compares the whole screen, so a restore that spilled over the window's edge would show as
    // well.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(At(x, y), Gradient(x, y)) << x << "," << y;
}

// Checks clipping by counting pixels. The source is all white and the destination starts without
// white, so the count is the number of pixels really copied.
TEST_F(GdiTest, BitBltCases) {
    struct Case {
        const char* name;
        Clip clip;     // of the window DC, origin (0, 0)
        bool toScreen; // memory -> window, else window -> memory
        int16_t x, y, w, h, sx, sy;
        int changed; // pixels of the destination that change
    };
    // Reading 8 by 8 from (2, 2) of a 4 by 4 bitmap leaves 2 * 2 = 4 pixels. Reading 3 by 3 from
    // (-2, -2) leaves just the bitmap's corner, 1. At (14, 10) on a 16 by 12 screen 2 * 2 = 4 fit.
    // When the window is the source its clip does not count: a clip of one pixel still gives 16.
    const Case cases[] = {
        {"into the window", {{0, 0, 16, 12}}, true, 0, 0, 4, 4, 0, 0, 16},
        {"window clip cuts", {{0, 0, 2, 16}}, true, 0, 0, 4, 4, 0, 0, 8},
        {"two clip rects", {{0, 0, 1, 12}, {3, 0, 4, 12}}, true, 0, 0, 4, 4, 0, 0, 8},
        {"source beyond the bitmap", {{0, 0, 16, 12}}, true, 0, 0, 8, 8, 2, 2, 4},
        {"source before the bitmap", {{0, 0, 16, 12}}, true, 0, 0, 3, 3, -2, -2, 1},
        {"dest beyond the screen", {{0, 0, 16, 12}}, true, 14, 10, 4, 4, 0, 0, 4},
        {"zero width", {{0, 0, 16, 12}}, true, 0, 0, 0, 4, 0, 0, 0},
        {"one pixel", {{0, 0, 16, 12}}, true, 5, 5, 1, 1, 3, 3, 1},
        {"one pixel outside the clip", {{0, 0, 5, 5}}, true, 5, 5, 1, 1, 3, 3, 0},
        {"one pixel from beyond the bitmap", {{0, 0, 16, 12}}, true, 5, 5, 1, 1, 4, 0, 0},
        {"one pixel from before the bitmap", {{0, 0, 16, 12}}, true, 5, 5, 1, 1, 0, -1, 0},
        {"out of the window", {{0, 0, 16, 12}}, false, 0, 0, 4, 4, 0, 0, 16},
        {"covered parts are still read", {{0, 0, 1, 1}}, false, 0, 0, 4, 4, 0, 0, 16},
        {"from beyond the screen", {{0, 0, 16, 12}}, false, 0, 0, 4, 4, 14, 10, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a new platform and screen, so that no pixel of the case before is
        // counted.
        Platform fresh;
        InitScreen(kWidth, kHeight);
        HDC window = CreateScreenDC(0, 0, c.clip);
        MemoryDC m = MakeColorMemoryDC(4, 4);
        if (c.toScreen) {
            ASSERT_TRUE(PatBlt(m.dc, 0, 0, 4, 4, WHITENESS));
            // The call must succeed even where nothing is left to copy, as with zero width or a
            // pixel outside the clip.
            ASSERT_TRUE(BitBlt(window, c.x, c.y, c.w, c.h, m.dc, c.sx, c.sy, SRCCOPY));
            EXPECT_EQ(PixelsNot(0).size(), (size_t)c.changed);
        } else {
            // Fills the screen itself and not through the window DC, whose clip would keep the
            // fill from the covered parts.
            FillScreenRect({0, 0, kWidth, kHeight}, 0xFFFFFF);
            ASSERT_TRUE(BitBlt(m.dc, c.x, c.y, c.w, c.h, window, c.sx, c.sy, SRCCOPY));
            int white = 0;
            // Counts within the 4 by 4 bitmap, the destination in this direction.
            for (int16_t y = 0; y < 4; ++y)
                for (int16_t x = 0; x < 4; ++x)
                    white += GetPixel(m.dc, x, y) == RGB(255, 255, 255);
            EXPECT_EQ(white, c.changed);
        }
    }
}

// Source and destination share pixels, so the copy has to read each one before writing over it.
// Both diagonal directions are tried because a fixed copying order would get one of them wrong.
TEST_F(GdiTest, OverlappingCopyOnTheScreenMovesThePicture) {
    PaintGradient();
    HDC dc = WholeScreenDC();
    // Screen (4, 2) takes its value from (2, 1), which is itself a destination. Going from the top
    // down would overwrite (2, 1) too early.
    ASSERT_TRUE(BitBlt(dc, 2, 1, 10, 8, dc, 0, 0, SRCCOPY)); // down and right
    for (int y = 1; y < 9; ++y)
        for (int x = 2; x < 12; ++x)
            ASSERT_EQ(At(x, y), Gradient(x - 2, y - 1)) << x << "," << y;
    // The first copy spoiled the gradient, so it is painted again before the other direction.
    PaintGradient();
    // Here (0, 0) takes its value from (3, 2), also a destination, so going from the bottom up
    // would be the wrong order.
    ASSERT_TRUE(BitBlt(dc, 0, 0, 10, 8, dc, 3, 2, SRCCOPY)); // up and left
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(At(x, y), Gradient(x + 3, y + 2)) << x << "," << y;
}

TEST_F(GdiTest, BitBltBetweenMonochromeAndColour) {
    HDC screen = WholeScreenDC();
    // A new memory DC holds a one-pixel monochrome bitmap, and a bitmap made compatible with it is
    // monochrome too. The bitmap must be created before anything else is selected.
    HDC monoDC = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(monoDC, 2, 1);
    SelectObject(monoDC, mono);
    SetPixel(monoDC, 0, 0, RGB(0, 0, 0));
    SetPixel(monoDC, 1, 0, RGB(255, 255, 255));

    // Black takes the destination's text colour, white its background colour.
    SetTextColor(screen, RGB(255, 0, 0));
    // The colours are set on the screen DC, as it is the destination here; those of monoDC play no
    // part.
    SetBkColor(screen, RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(screen, 0, 0, 2, 1, monoDC, 0, 0, SRCCOPY));
    EXPECT_EQ(At(0, 0), 0xFF0000u);
    EXPECT_EQ(At(1, 0), 0x0000FFu);
    // The same conversion is repeated pixel by pixel, as a copy of 1 by 1 must agree with a larger
    // one.
    ASSERT_TRUE(BitBlt(screen, 5, 5, 1, 1, monoDC, 0, 0, SRCCOPY)); // one pixel alone
    ASSERT_TRUE(BitBlt(screen, 6, 5, 1, 1, monoDC, 1, 0, SRCCOPY));
    EXPECT_EQ(At(5, 5), 0xFF0000u);
    EXPECT_EQ(At(6, 5), 0x0000FFu);

    // The source's background colour becomes white, everything else black.
    Put(0, 1, 0x123456);
    Put(1, 1, 0x654321);
    // In this direction the background colour of the source DC decides. Put takes frame values and
    // SetBkColor a COLORREF, so the value is converted.
    SetBkColor(screen, PixelToColorRef(0x654321));
    ASSERT_TRUE(BitBlt(monoDC, 0, 0, 2, 1, screen, 0, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(monoDC, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(monoDC, 1, 0), RGB(255, 255, 255));
    // With the other colour as background the two results change places, which shows that they
    // follow the colour and not the position.
    SetBkColor(screen, PixelToColorRef(0x123456));
    ASSERT_TRUE(BitBlt(monoDC, 0, 0, 1, 1, screen, 0, 1, SRCCOPY)); // one pixel alone
    ASSERT_TRUE(BitBlt(monoDC, 1, 0, 1, 1, screen, 1, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(monoDC, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(monoDC, 1, 0), RGB(0, 0, 0));
}

// One pixel is enough, since raster operations work bit by bit. The three colours are chosen so
// that the listed operations give different results.
TEST_F(GdiTest, BitBltRasterOperationsOnTheScreen) {
    struct Case {
        DWORD rop;
        // MERGECOPY, for example, is source AND brush: 0x0FFF00 & 0x3300CC = 0x030000. SRCINVERT
        // is source XOR destination: 0x0FFF00 ^ 0x00F0F0 = 0x0F0FF0.
        uint32_t expect; // destination 0x00F0F0, source 0x0FFF00, brush 0x3300CC
    } cases[] = {
        {SRCCOPY, 0x0FFF00},    {SRCPAINT, 0x0FFFF0},  {SRCAND, 0x00F000},  {SRCINVERT, 0x0F0FF0},
        {NOTSRCCOPY, 0xF000FF}, {MERGECOPY, 0x030000}, {PATCOPY, 0x3300CC}, {DSTINVERT, 0xFF0F0F},
    };
    HDC screen = WholeScreenDC();
    MemoryDC m = MakeColorMemoryDC(1, 1);
    SetPixel(m.dc, 0, 0, PixelToColorRef(0x0FFF00));
    HBRUSH brush = CreateSolidBrush(PixelToColorRef(0x3300CC));
    SelectObject(screen, brush);
    for (const Case& c : cases) {
        // The destination takes part in several operations, so it is put back before each.
        Put(0, 0, 0x00F0F0);
        ASSERT_TRUE(BitBlt(screen, 0, 0, 1, 1, m.dc, 0, 0, c.rop));
        EXPECT_EQ(At(0, 0), c.expect) << std::hex << c.rop;
    }
    // Whether a missing source DC is an error depends on the operation: SRCCOPY reads the source,
    // BLACKNESS does not.
    EXPECT_FALSE(BitBlt(screen, 0, 0, 1, 1, 0, 0, 0, SRCCOPY)) << "needs a source";
    EXPECT_TRUE(BitBlt(screen, 0, 0, 1, 1, 0, 0, 0, BLACKNESS)) << "needs none";
    EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(GdiTest, PatBltOperations) {
    struct Case {
        DWORD rop;
        // PATINVERT is brush XOR destination: 0x00FF00 ^ 0x0000FF = 0x00FFFF.
        uint32_t expect; // destination 0x0000FF, brush 0x00FF00
    } cases[] = {{BLACKNESS, 0x000000},
                 {WHITENESS, 0xFFFFFF},
                 {PATCOPY, 0x00FF00},
                 {DSTINVERT, 0xFFFF00},
                 {PATINVERT, 0x00FFFF}};
    // The origin (3, 3) puts the area (1, 1) of 2 by 3 on screen columns 4 to 5 and rows 4 to 6,
    // which makes six pixels.
    HDC dc = CreateScreenDC(3, 3, {{3, 3, 10, 10}});
    SelectObject(dc, CreateSolidBrush(RGB(0, 255, 0)));
    for (const Case& c : cases) {
        FillScreenRect({0, 0, kWidth, kHeight}, 0x0000FF);
        ASSERT_TRUE(PatBlt(dc, 1, 1, 2, 3, c.rop));
        EXPECT_EQ(PixelsNot(0x0000FF).size(), c.expect == 0x0000FF ? 0u : 6u) << std::hex << c.rop;
        // The first and last pixel of the area are checked, then the one just beyond its right
        // edge.
        EXPECT_EQ(At(4, 4), c.expect) << std::hex << c.rop;
        EXPECT_EQ(At(5, 6), c.expect) << std::hex << c.rop;
        EXPECT_EQ(At(6, 4), 0x0000FFu);
    }
    // One pixel takes its own short path; it must agree with the area path.
    for (const Case& c : cases) {
        FillScreenRect({0, 0, kWidth, kHeight}, 0x0000FF);
        // Forgets the damage of the fill above, so that the one point expected below is that of
        // PatBlt.
        ClearScreenDamage();
        // Position (4, 5) plus the origin (3, 3) is screen (7, 8), for the pixel as well as for
        // the recorded point.
        ASSERT_TRUE(PatBlt(dc, 4, 5, 1, 1, c.rop));
        EXPECT_EQ(PixelsNot(0x0000FF).size(), 1u) << std::hex << c.rop;
        EXPECT_EQ(At(7, 8), c.expect) << std::hex << c.rop;
        const std::vector<Point16> points = DamagePoints();
        ASSERT_EQ(points.size(), 1u) << std::hex << c.rop;
        EXPECT_EQ(points[0].x, 7) << std::hex << c.rop;
        EXPECT_EQ(points[0].y, 8) << std::hex << c.rop;
    }
    FillScreenRect({0, 0, kWidth, kHeight}, 0);
    // From 3 with an extent of -2 the columns 1 and 2 are covered, and the rows alike. On the
    // screen that is 4 to 5 both ways, four pixels.
    EXPECT_TRUE(PatBlt(dc, 3, 3, -2, -2, WHITENESS)) << "negative extents go the other way";
    EXPECT_EQ(PixelsNot(0).size(), 4u);
    EXPECT_EQ(At(4, 4), 0xFFFFFFu);
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    // Column 7 is screen column 10, the clip's exclusive right edge, and -1 is column 2, just left
    // of it. Both calls succeed but the count stays at 4.
    EXPECT_TRUE(PatBlt(dc, 7, 0, 1, 1, WHITENESS)) << "one pixel outside the clip";
    EXPECT_TRUE(PatBlt(dc, -1, 0, 1, 1, WHITENESS));
    EXPECT_EQ(PixelsNot(0).size(), 4u);
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, SRCCOPY)) << "PatBlt has no source";
    // A hollow brush makes PATCOPY a success that draws nothing, and not an error.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    FillScreenRect({0, 0, kWidth, kHeight}, 0);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 5, 5, PATCOPY));
    EXPECT_TRUE(PixelsNot(0).empty()) << "the hollow brush paints nothing";
}

// Counts the filled pixels of a black screen for each rectangle, then tries the arguments that
// must be refused.
TEST_F(GdiTest, FillRectCases) {
    struct Case {
        const char* name;
        // In the DC's coordinates. In the case cut by the clip, {-3, -3, 3, 3}, the origin and the
        // clip both start at screen (1, 1), so columns and rows 0 to 2 remain, 3 * 3 = 9.
        RECT r;
        int16_t brushIndex;
        size_t filled;
    } cases[] = {
        {"plain", {1, 1, 4, 3}, WHITE_BRUSH, 6},
        {"right and bottom exclusive", {2, 2, 3, 3}, WHITE_BRUSH, 1},
        {"empty", {5, 5, 5, 9}, WHITE_BRUSH, 0},
        {"inverted is empty", {5, 5, 2, 2}, WHITE_BRUSH, 0},
        {"cut by the clip", {-3, -3, 3, 3}, WHITE_BRUSH, 9},
        {"hollow brush", {0, 0, 8, 8}, NULL_BRUSH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillScreenRect({0, 0, kWidth, kHeight}, 0);
        HDC dc = CreateScreenDC(1, 1, {{1, 1, 12, 10}});
        // A known brush is selected first. SelectObject returns what it replaces, so the later
        // call shows whether FillRect changed the selection.
        HGDIOBJ selected = SelectObject(dc, GetStockObject(BLACK_BRUSH));
        // An empty or inverted rectangle and a hollow brush still report success; the count below
        // shows that nothing was filled.
        EXPECT_EQ(FillRect(dc, &c.r, (HBRUSH)GetStockObject(c.brushIndex)), 1);
        EXPECT_EQ(PixelsNot(0).size(), c.filled);
        EXPECT_EQ(SelectObject(dc, selected), GetStockObject(BLACK_BRUSH))
            << "FillRect leaves the DC's brush alone";
        DeleteScreenDC(dc);
    }
    HDC dc = WholeScreenDC();
    RECT r{0, 0, 2, 2};
    // Refused in turn: no brush, no rectangle, and a handle of the wrong kind, a pen in place of a
    // brush.
    EXPECT_EQ(FillRect(dc, &r, 0), 0);
    EXPECT_EQ(FillRect(dc, nullptr, (HBRUSH)GetStockObject(WHITE_BRUSH)), 0);
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_PEN)), 0);
}

// A monochrome bitmap has no grey, so light grey falls to white and dark grey to black. White
// comes first, so the second fill has to change the pixel to pass.
TEST_F(GdiTest, FillRectOnMonochromeUsesTheNearestShade) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(dc, 2, 2);
    SelectObject(dc, mono);
    RECT r{0, 0, 2, 2};
    FillRect(dc, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    FillRect(dc, &r, (HBRUSH)GetStockObject(DKGRAY_BRUSH));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
}

} // namespace
} // namespace platform
