// The window system's direct access to the screen's pixels.
#include "gdi_fixture.h"

namespace platform {
namespace {

TEST_F(GdiTest, ANewScreenIsBlackAndUndamaged) {
    // Replaces the fixture's 16 x 12 screen. The stride equals the width, so the 7 * 5 = 35 pixels
    // lie in one run without padding.
    InitScreen(7, 5);
    const FrameBuffer& f = ScreenFrame();
    EXPECT_EQ(f.width, 7);
    EXPECT_EQ(f.height, 5);
    EXPECT_EQ(f.stride, 7);
    for (int i = 0; i < 35; ++i)
        ASSERT_EQ(f.pixels[i], 0u);
    EXPECT_TRUE(ScreenDamage().Empty());
}

TEST_F(GdiTest, SavedBitsComeBackWhereTheyWere) {
    // Each pixel holds its own index, so a pixel saved from or pasted to the wrong place shows up
    // as a wrong number.
    for (int i = 0; i < kWidth * kHeight; ++i)
        ScreenFrame().pixels[i] = (uint32_t)i;
    // Right and bottom are exclusive: 6 columns by 5 rows give 30 pixels, from (3, 2), which holds
    // 35, to (8, 6), which holds 104.
    DamageRect r{3, 2, 9, 7};
    std::vector<uint32_t> saved = CopyScreenRect(r);
    ASSERT_EQ(saved.size(), 30u);
    EXPECT_EQ(saved[0], (uint32_t)(2 * kWidth + 3));
    EXPECT_EQ(saved[29], (uint32_t)(6 * kWidth + 8));
    FillScreenRect(r, 0xABCDEF);
    EXPECT_EQ(At(4, 3), 0xABCDEFu);
    // Drops the damage from the fill, so the one rectangle checked below can only come from the
    // paste.
    ClearScreenDamage();
    PasteScreenRect(r, saved);
    for (int i = 0; i < kWidth * kHeight; ++i)
        ASSERT_EQ(ScreenFrame().pixels[i], (uint32_t)i);
    ASSERT_EQ(ScreenDamage().rects.size(), 1u);
    EXPECT_EQ(ScreenDamage().rects[0].left, 3);
    EXPECT_EQ(ScreenDamage().rects[0].bottom, 7);
}

TEST_F(GdiTest, SavedBitsOffTheScreenAreSkipped) {
    Put(0, 0, 0x111111);
    DamageRect r{-2, -1, 2, 1}; // 4 x 2, only (0,0) and (1,0) on the screen
    std::vector<uint32_t> saved = CopyScreenRect(r);
    ASSERT_EQ(saved.size(), 8u);
    // Rows are saved in full, off-screen pixels included, so (x, y) sits at (y + 1) * 4 + (x + 2):
    // (0,0) at 6 and (1,0) at 7.
    EXPECT_EQ(saved[6], 0x111111u) << "(0,0) is the third of the second row";
    EXPECT_EQ(saved[0], 0u);
    saved[7] = 0x222222;
    PasteScreenRect(r, saved);
    EXPECT_EQ(At(1, 0), 0x222222u);
    PasteScreenRect(r, std::vector<uint32_t>(3, 0x333333)); // wrong size: ignored
    EXPECT_EQ(At(1, 0), 0x222222u);
    // Left equals right, so the rectangle has no width and nothing is saved.
    EXPECT_TRUE(CopyScreenRect({5, 5, 5, 9}).empty());
}

TEST_F(GdiTest, BrushColourForTheWindowSystem) {
    COLORREF c = 0;
    EXPECT_TRUE(BrushColor((HBRUSH)GetStockObject(LTGRAY_BRUSH), &c));
    EXPECT_EQ(c, RGB(192, 192, 192));
    HBRUSH own = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_TRUE(BrushColor(own, &c));
    EXPECT_EQ(c, RGB(1, 2, 3));
    EXPECT_FALSE(BrushColor((HBRUSH)GetStockObject(NULL_BRUSH), &c));
    EXPECT_FALSE(BrushColor(6, &c)) << "a system colour number is not a brush";
}

TEST(GdiColors, ColorRefAndPixelAreByteSwapped) {
    // A COLORREF keeps red in its low byte, so this one is 0x563412, while a pixel keeps blue
    // there.
    EXPECT_EQ(ColorRefToPixel(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(PixelToColorRef(0x123456), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorRefToPixel(0xFF000000u | RGB(0x12, 0x34, 0x56)), 0x123456u)
        << "top byte dropped";
    EXPECT_EQ(PixelToColorRef(0xFF123456u), RGB(0x12, 0x34, 0x56));
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// Screen-sized arrays start on a 2 MiB boundary, where the kernel can give them huge pages;
// small bitmaps come from the heap as before.
TEST_F(GdiTest, LargePixelArraysStartOnAHugePageBoundary) {
    InitScreen(1920, 1080);
    // 2u << 20 is 2 MiB in bytes.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ScreenFrame().pixels) % (2u << 20), 0u);
    HDC screen = WholeScreenDC();
    MemoryDC snap = MakeColorMemoryDC(1920, 1080);
    BitBlt(snap.dc, 0, 0, 1920, 1080, screen, 0, 0, SRCCOPY);
    // The bottom right pixel is the last of the array, so this write and the read after it reach
    // its far end.
    SetPixel(snap.dc, 1919, 1079, RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(snap.dc, 1919, 1079), RGB(1, 2, 3));
    MemoryDC small = MakeColorMemoryDC(8, 8);
    SetPixel(small.dc, 7, 7, RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(small.dc, 7, 7), RGB(4, 5, 6));
}

} // namespace
} // namespace platform
