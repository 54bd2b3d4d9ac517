// Stock objects, and the rules of selecting and deleting objects.
#include "gdi_fixture.h"

namespace platform {
namespace {

// Brushes are checked in full: a nonzero handle, the style and colour that GetObject reports, and
// the same handle on a second request. Pens, fonts and the palette are only checked for a nonzero
// handle.
TEST_F(GdiTest, StockObjectsExistWithTheirColours) {
    struct Case {
        int16_t index;
        UINT style;
        COLORREF color;
    } brushes[] = {
        {WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192)},
        {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64)},
        {BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, BS_NULL, 0},
    };
    for (const Case& c : brushes) {
        HGDIOBJ brush = GetStockObject(c.index);
        ASSERT_NE(brush, 0) << c.index;
        LOGBRUSH info{};
        EXPECT_EQ(GetObject(brush, sizeof info, &info), (int16_t)sizeof info);
        EXPECT_EQ(info.lbStyle, c.style) << c.index;
        EXPECT_EQ(info.lbColor, c.color) << c.index;
        EXPECT_EQ(GetStockObject(c.index), brush) << "the same object every time";
    }
    for (int16_t index : {WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, ANSI_VAR_FONT,
                          OEM_FIXED_FONT, DEFAULT_PALETTE})
        EXPECT_NE(GetStockObject(index), 0) << index;
    // Index 9 falls in the gap between NULL_PEN (8) and OEM_FIXED_FONT (10); 17 and -1 have no
    // stock object here either. Each gives 0 and no substitute object.
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(17), 0);
    EXPECT_EQ(GetStockObject(-1), 0);
}

TEST_F(GdiTest, StockObjectsCannotBeDeleted) {
    HDC dc = WholeScreenDC();
    for (int16_t index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, SYSTEM_FONT}) {
        HGDIOBJ object = GetStockObject(index);
        // A refused delete must leave the object in place, so the next line expects the same
        // handle to come back.
        EXPECT_FALSE(DeleteObject(object)) << index;
        EXPECT_EQ(GetStockObject(index), object);
    }
    RECT r{0, 0, 2, 2};
    // The right and bottom edges are exclusive, so {0, 0, 2, 2} fills four pixels and (1, 1) is
    // the last of them.
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH)), 1);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu) << "the brush still works";
}

TEST_F(GdiTest, AMemoryDCStartsWithTheStockBitmap) {
    HDC a = CreateCompatibleDC(0);
    HDC b = CreateCompatibleDC(0);
    HBITMAP bitmapA = CreateCompatibleBitmap(WholeScreenDC(), 2, 2);
    HBITMAP bitmapB = CreateCompatibleBitmap(WholeScreenDC(), 2, 2);
    // SelectObject returns what it displaces, so the first selection into a new memory DC is what
    // reveals its default bitmap.
    HGDIOBJ stockA = SelectObject(a, bitmapA);
    HGDIOBJ stockB = SelectObject(b, bitmapB);
    ASSERT_NE(stockA, 0);
    EXPECT_EQ(stockA, stockB) << "one stock bitmap serves every memory DC";
    BITMAP info{};
    GetObject(stockA, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Neither DC holds the stock bitmap at this point, so the refusal comes from its being a stock
    // object and not from its being selected.
    EXPECT_FALSE(DeleteObject(stockA));
    EXPECT_EQ(SelectObject(a, stockA), bitmapA) << "selecting back returns the displaced one";
}

// The steps build on each other: a delete that is refused must leave the object usable, because
// later steps select it, displace it and finally delete it.
TEST_F(GdiTest, SelectAndDeleteRules) {
    HDC screen = WholeScreenDC();
    HDC memory = CreateCompatibleDC(screen);
    HDC other = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    ASSERT_TRUE(bitmap && brush && pen);

    // The displaced bitmap is kept because selecting it back is how the test later takes its own
    // bitmap out of a DC that stays alive.
    HGDIOBJ stockBitmap = SelectObject(memory, bitmap);
    ASSERT_NE(stockBitmap, 0);
    EXPECT_EQ(SelectObject(memory, bitmap), bitmap) << "selecting it again changes nothing";
    EXPECT_EQ(SelectObject(other, bitmap), 0) << "a bitmap goes into one DC at a time";
    EXPECT_EQ(SelectObject(screen, bitmap), 0) << "a screen DC takes no bitmap";
    EXPECT_FALSE(DeleteObject(bitmap)) << "selected";

    // The return values also show that a new memory DC starts with the white brush and, below, the
    // black pen.
    EXPECT_EQ(SelectObject(memory, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(other, brush), GetStockObject(WHITE_BRUSH))
        << "a brush may be in many DCs";
    EXPECT_EQ(SelectObject(memory, pen), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(pen));

    // This takes the brush out of one DC only. The delete that follows still fails, so an object
    // becomes deletable when the last DC holding it lets go, not the first.
    EXPECT_EQ(SelectObject(memory, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_FALSE(DeleteObject(brush)) << "still selected into the other DC";
    EXPECT_TRUE(DeleteDC(other)); // lets go of the brush
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "already deleted";

    // With the stock bitmap back in, no DC holds the bitmap any longer and the delete succeeds.
    EXPECT_EQ(SelectObject(memory, stockBitmap), bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(memory, bitmap), 0) << "a deleted bitmap cannot be selected";

    EXPECT_TRUE(DeleteDC(memory)); // lets go of the pen
    EXPECT_TRUE(DeleteObject(pen));

    // SelectObject gives 0 for a palette, for a handle that is a DC and not a drawing object, and
    // for a DC handle that names nothing.
    EXPECT_EQ(SelectObject(screen, GetStockObject(DEFAULT_PALETTE)), 0);
    EXPECT_EQ(SelectObject(screen, (HGDIOBJ)screen), 0);
    EXPECT_EQ(SelectObject((HDC)0x7FF0, GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_FALSE(DeleteObject((HGDIOBJ)screen)) << "DCs go through DeleteDC";
    EXPECT_FALSE(DeleteObject(0));
}

// No stock bitmap is selected back here: deleting the DC is enough to let go of the bitmap. The
// last delete also shows that the refused one left the bitmap alive.
TEST_F(GdiTest, DeletingADCFreesItsBitmapForDeletion) {
    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(WholeScreenDC(), 4, 4);
    SelectObject(memory, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(GdiTest, PensAndBrushesDescribeThemselves) {
    HPEN pen = CreatePen(PS_DASH, 3, RGB(7, 8, 9));
    LOGPEN info{};
    EXPECT_EQ(GetObject(pen, sizeof info, &info), (int16_t)sizeof info);
    EXPECT_EQ(info.lopnStyle, (UINT)PS_DASH);
    EXPECT_EQ(info.lopnWidth.x, 3);
    EXPECT_EQ(info.lopnColor, RGB(7, 8, 9));
    EXPECT_EQ(CreatePen(42, 1, 0), 0) << "unknown style";
    // A null buffer turns the call into a size query, so a caller can learn how much room the
    // object needs before asking for it.
    EXPECT_EQ(GetObject(pen, 0, nullptr), (int16_t)sizeof(LOGPEN)) << "size asked";
    // With room for 2 bytes the call copies a part of the LOGPEN and returns 2, the bytes copied,
    // not the full size.
    EXPECT_EQ(GetObject(pen, 2, &info), 2) << "copies no more than asked";
}

} // namespace
} // namespace platform
