// Single pixels drawn on the screen wait in a queue; every other call must find the screen as if
// each had been written at once, in order.
#include "gdi_fixture.h"

namespace platform {
namespace {

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 200);

TEST_F(GdiTest, SinglePixelsOnTheScreenKeepTheirOrder) {
    HDC window = WholeScreenDC();
    MemoryDC snap = MakeColorMemoryDC(kWidth, kHeight);
    SetPixel(snap.dc, 3, 3, kBlue);
    SetPixel(window, 3, 3, kRed);
    BitBlt(window, 3, 3, 1, 1, snap.dc, 3, 3, SRCCOPY); // the snapshot over a plot
    BitBlt(window, 4, 4, 1, 1, snap.dc, 3, 3, SRCCOPY);
    SetPixel(window, 4, 4, kGreen); // a plot over the snapshot
    SetPixel(window, 5, 5, kGreen);
    PatBlt(window, 5, 5, 1, 1, BLACKNESS);
    PatBlt(window, 6, 6, 1, 1, WHITENESS);
    SetPixel(window, 6, 6, kRed);
    EXPECT_EQ(GetPixel(window, 3, 3), kBlue);
    EXPECT_EQ(GetPixel(window, 4, 4), kGreen);
    EXPECT_EQ(GetPixel(window, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(window, 6, 6), kRed);
}

TEST_F(GdiTest, AQueuedCopyTakesItsSourceAsItWasAtTheCall) {
    HDC window = WholeScreenDC();
    MemoryDC a = MakeColorMemoryDC(4, 4);
    MemoryDC b = MakeColorMemoryDC(4, 4);
    SetPixel(a.dc, 1, 1, kRed);
    SetPixel(b.dc, 1, 1, kBlue);
    BitBlt(window, 1, 1, 1, 1, a.dc, 1, 1, SRCCOPY);
    SetPixel(a.dc, 1, 1, kGreen);                    // the source changes afterwards
    BitBlt(window, 2, 2, 1, 1, b.dc, 1, 1, SRCCOPY); // and a copy from another source
    BitBlt(window, 3, 3, 1, 1, a.dc, 1, 1, SRCCOPY);
    PatBlt(a.dc, 1, 1, 1, 1, WHITENESS);
    BitBlt(window, 4, 4, 1, 1, b.dc, 1, 1, SRCCOPY);
    DeleteObject(SelectObject(b.dc, b.displaced)); // the source goes before anyone looks
    DeleteDC(b.dc);
    EXPECT_EQ(At(1, 1), 0xC80000u);
    EXPECT_EQ(At(2, 2), 0x0000C8u);
    EXPECT_EQ(At(3, 3), 0x00C800u);
    EXPECT_EQ(At(4, 4), 0x0000C8u);
}

TEST_F(GdiTest, OtherOperationsSeeAndCoverQueuedPixels) {
    HDC window = WholeScreenDC();
    MemoryDC copy = MakeColorMemoryDC(kWidth, kHeight);
    SetPixel(window, 1, 1, kRed);
    PatBlt(window, 0, 0, 3, 3, BLACKNESS); // an area over a queued pixel
    SetPixel(window, 4, 4, kRed);
    BitBlt(copy.dc, 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY); // the screen as a source
    SetPixel(window, 5, 5, kRed);
    std::vector<uint32_t> saved = CopyScreenRect({5, 5, 6, 6});
    SetPixel(window, 6, 6, kRed);
    FillScreenRect({6, 6, 7, 7}, 0x0000FF);
    SetPixel(window, 7, 7, kRed);
    PatBlt(window, 7, 7, 1, 1, DSTINVERT); // one pixel, but it reads what is there
    EXPECT_EQ(At(1, 1), 0u);
    EXPECT_EQ(GetPixel(copy.dc, 4, 4), kRed);
    EXPECT_EQ(saved, std::vector<uint32_t>{0xC80000u});
    EXPECT_EQ(At(6, 6), 0x0000FFu);
    EXPECT_EQ(At(7, 7), 0x37FFFFu);
}

TEST_F(GdiTest, DamageHoldsEveryPointWithItsValueInOrder) {
    InitScreen(256, 256); // room for more points than the queue holds, without a collapse
    HDC window = CreateScreenDC(0, 0, {{0, 0, 256, 256}});
    MemoryDC snap = MakeColorMemoryDC(256, 256);
    SetPixel(snap.dc, 9, 9, kBlue);
    ScreenDamage().Clear();
    std::vector<uint32_t> points, values;
    for (int i = 0; i < 10000; ++i) {
        int16_t x = (int16_t)(i * 7 % 256), y = (int16_t)(i * 13 % 256);
        switch (i % 3) {
        case 0: SetPixel(window, x, y, RGB(i % 256, 1, 2)); break;
        case 1: PatBlt(window, x, y, 1, 1, WHITENESS); break;
        case 2: BitBlt(window, x, y, 1, 1, snap.dc, 9, 9, SRCCOPY); break;
        }
        points.push_back((uint32_t)(y * 256 + x));
        values.push_back(i % 3 == 0   ? 0x000102u | (uint32_t)(i % 256) << 16
                         : i % 3 == 1 ? 0xFFFFFFu
                                      : 0x0000C8u);
    }
    EXPECT_TRUE(ScreenDamage().rects.empty());
    EXPECT_EQ(ScreenDamage().points, points);
    EXPECT_EQ(ScreenDamage().values, values);
    uint32_t last = points.back();
    EXPECT_EQ(ScreenFrame().pixels[last], values.back());
}

} // namespace
} // namespace platform
