// Memory DCs and the bitmaps they draw on.
#include "gdi_fixture.h"

namespace platform {
namespace {

// The tests check what memory DCs and their bitmaps report, store and refuse, including calls with
// bad handles. Info reads a bitmap's description back through GetObject and records a test failure
// if the size returned is not that of a whole BITMAP. A fresh memory DC holds a 1x1 monochrome
// bitmap, so a test that needs more room or colour must select another, by hand or through
// MakeColorMemoryDC.
BITMAP Info(HBITMAP bitmap) {
    BITMAP info{};
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), (int16_t)sizeof info);
    return info;
}

TEST_F(GdiTest, CompatibleBitmapFormatFollowsTheDC) {
    HDC screen = WholeScreenDC();
    HDC fresh = CreateCompatibleDC(screen); // still holds the stock 1x1 monochrome bitmap
    MemoryDC colour = MakeColorMemoryDC(4, 4);
    // The last three fields are the expected format. A zero in either dimension gives a 1x1 bitmap
    // of 1 bit, even from the 32-bit screen DC.
    struct Case {
        const char* name;
        HDC dc;
        int16_t w, h;
        int bitsPixel, width, height;
    } cases[] = {
        {"screen DC", screen, 10, 6, 32, 10, 6},
        {"screen (hdc 0)", 0, 3, 2, 32, 3, 2},
        {"memory DC with the stock bitmap", fresh, 10, 6, 1, 10, 6},
        {"memory DC with a colour bitmap", colour.dc, 5, 5, 32, 5, 5},
        {"zero width", screen, 0, 6, 1, 1, 1},
        {"zero height", screen, 6, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HBITMAP bitmap = CreateCompatibleBitmap(c.dc, c.w, c.h);
        ASSERT_NE(bitmap, 0);
        BITMAP info = Info(bitmap);
        EXPECT_EQ(info.bmBitsPixel, c.bitsPixel);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        EXPECT_EQ(info.bmPlanes, 1);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 5), 0);
    EXPECT_EQ(CreateCompatibleBitmap((HDC)0x7FFF, 5, 5), 0);
    // At 4 bytes a pixel this would take 4,294,705,156 bytes, just under 4 GB.
    EXPECT_EQ(CreateCompatibleBitmap(screen, 32767, 32767), 0) << "too large to allocate";
}

TEST_F(GdiTest, MemoryDCDrawsInsideItsBitmapOnly) {
    MemoryDC m = MakeColorMemoryDC(4, 3);
    // In a 4x3 bitmap the last pixel is (3, 2), so x = 4 and y = 3 are the first positions
    // outside.
    struct Case {
        int16_t x, y;
        bool inside;
    } cases[] = {{0, 0, true}, {3, 2, true}, {4, 0, false}, {0, 3, false}, {-1, 1, false}};
    for (const Case& c : cases) {
        COLORREF got = SetPixel(m.dc, c.x, c.y, RGB(10, 20, 30));
        EXPECT_EQ(got, c.inside ? RGB(10, 20, 30) : (COLORREF)CLR_INVALID) << c.x << "," << c.y;
        EXPECT_EQ(GetPixel(m.dc, c.x, c.y), c.inside ? RGB(10, 20, 30) : (COLORREF)CLR_INVALID);
    }
    // A leaked write at (0, 0) or (3, 2) would show on the black screen, which is larger than the
    // bitmap.
    EXPECT_TRUE(PixelsNot(0).empty()) << "a memory DC never touches the screen";
    EXPECT_TRUE(ScreenDamage().Empty());
}

TEST_F(GdiTest, MonochromeSurfacesKeepOnlyBlackAndWhite) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP mono = CreateCompatibleBitmap(dc, 4, 1);
    ASSERT_EQ(Info(mono).bmBitsPixel, 1);
    HGDIOBJ stock = SelectObject(dc, mono);
    ASSERT_NE(stock, 0);
    // Full blue ends as black, so a single bright channel does not always make white. SetPixel
    // returns the colour stored and not the one asked for, so it must agree with GetPixel.
    struct Case {
        COLORREF asked, got;
    } cases[] = {{RGB(200, 200, 200), RGB(255, 255, 255)},
                 {RGB(30, 0, 0), RGB(0, 0, 0)},
                 {RGB(255, 255, 0), RGB(255, 255, 255)},
                 {RGB(0, 0, 255), RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetPixel(dc, 0, 0, c.asked), c.got);
        EXPECT_EQ(GetPixel(dc, 0, 0), c.got);
    }
    // The stock bitmap goes back first, because a bitmap cannot be deleted while it is selected.
    SelectObject(dc, stock);
    EXPECT_TRUE(DeleteObject(mono));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiTest, CreateCompatibleDCNeedsAValidDCOrNone) {
    EXPECT_NE(CreateCompatibleDC(0), 0);
    HDC memory = CreateCompatibleDC(0);
    EXPECT_NE(CreateCompatibleDC(memory), 0);
    EXPECT_EQ(CreateCompatibleDC((HDC)0x7FF0), 0);
    // This handle is valid but names a brush, so the object's kind must be checked too.
    EXPECT_EQ(CreateCompatibleDC((HDC)GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory)) << "already gone";
}

TEST_F(GdiTest, DeviceCapsDescribeTheScreen) {
    HDC memory = CreateCompatibleDC(0);
    // The memory DC holds just a 1x1 bitmap, yet it must report the screen's resolution.
    for (HDC dc : {WholeScreenDC(), memory}) {
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), kWidth);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), kHeight);
        // Testing the product leaves open how the 32 bits are split between planes and bits per
        // pixel.
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), 32);
        EXPECT_TRUE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT);
    }
    EXPECT_EQ(GetDeviceCaps((HDC)0x7FF0, HORZRES), 0);
}

TEST_F(GdiTest, DCColoursAndModes) {
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    // Each setter returns the value it replaces, so these lines check the old value and the change
    // together.
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(dc), RGB(4, 5, 6));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // The refused call must also leave the mode alone, which is why TRANSPARENT is expected next.
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "unknown mode refused";
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetBkColor((HDC)0x7FF0, 0), (COLORREF)CLR_INVALID);
}

} // namespace
} // namespace platform
