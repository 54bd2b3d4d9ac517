// The saver's way of drawing, end to end on GDI: a snapshot of the window taken into a memory
// DC, pixels plotted and restored one by one, the field restored at once, and everything
// released again, also after each step that can fail.
#include "gdi_fixture.h"

namespace platform {
namespace {

struct Surface {
    HDC window = 0, snapshotDC = 0;
    HBITMAP snapshotBitmap = 0;
    HGDIOBJ displaced = 0;
};

// The acquisition steps; false at the first that fails, with what was made kept in *s.
bool Acquire(Surface* s, int16_t cx, int16_t cy) {
    s->window = CreateScreenDC(0, 0, {{0, 0, cx, cy}});
    if ((s->snapshotDC = CreateCompatibleDC(s->window)) == 0)
        return false;
    if ((s->snapshotBitmap = CreateCompatibleBitmap(s->window, cx, cy)) == 0)
        return false;
    if ((s->displaced = SelectObject(s->snapshotDC, s->snapshotBitmap)) == 0)
        return false;
    return BitBlt(s->snapshotDC, 0, 0, cx, cy, s->window, 0, 0, SRCCOPY);
}

// The release steps; each must succeed for what it releases.
void Release(Surface* s) {
    if (s->snapshotDC) {
        if (s->displaced) {
            EXPECT_EQ(SelectObject(s->snapshotDC, s->displaced), s->snapshotBitmap);
            s->displaced = 0;
        }
        if (s->snapshotBitmap) {
            EXPECT_TRUE(DeleteObject(s->snapshotBitmap));
            s->snapshotBitmap = 0;
        }
        EXPECT_TRUE(DeleteDC(s->snapshotDC));
        s->snapshotDC = 0;
    }
}

void PaintDesktop() {
    FrameBuffer& f = ScreenFrame();
    for (int i = 0; i < f.width * f.height; ++i)
        f.pixels[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
}

TEST_F(GdiTest, SandOverTheDesktopSnapshot) {
    PaintDesktop();
    std::vector<uint32_t> desktop = CopyScreenRect({0, 0, kWidth, kHeight});
    Surface s;
    ASSERT_TRUE(Acquire(&s, kWidth, kHeight));

    // A grain falls: plotted, then its old place restored from the snapshot.
    for (int16_t y = 0; y < kHeight; ++y) {
        EXPECT_EQ(SetPixel(s.window, 5, y, RGB(255, 255, 0)), RGB(255, 255, 0));
        if (y > 0) {
            EXPECT_TRUE(BitBlt(s.window, 5, y - 1, 1, 1, s.snapshotDC, 5, y - 1, SRCCOPY));
        }
    }
    EXPECT_EQ(At(5, kHeight - 1), 0xFFFF00u);
    EXPECT_EQ(At(5, 0), desktop[5]);
    SetPixel(s.window, 9, 9, RGB(1, 2, 3));

    ASSERT_TRUE(BitBlt(s.window, 0, 0, kWidth, kHeight, s.snapshotDC, 0, 0, SRCCOPY));
    EXPECT_EQ(CopyScreenRect({0, 0, kWidth, kHeight}), desktop);
    Release(&s);
}

TEST_F(GdiTest, SandOnABlackField) {
    PaintDesktop();
    HDC window = WholeScreenDC();
    RECT client{0, 0, kWidth, kHeight};
    EXPECT_EQ(FillRect(window, &client, (HBRUSH)GetStockObject(BLACK_BRUSH)), 1);
    EXPECT_TRUE(PixelsNot(0).empty());
    SetPixel(window, 3, 3, RGB(9, 9, 9));
    EXPECT_TRUE(PatBlt(window, 3, 3, 1, 1, BLACKNESS));
    EXPECT_TRUE(PixelsNot(0).empty());
    SetPixel(window, 4, 4, RGB(9, 9, 9));
    EXPECT_TRUE(PatBlt(window, 0, 0, kWidth, kHeight, BLACKNESS));
    EXPECT_TRUE(PixelsNot(0).empty());
}

TEST_F(GdiTest, WhatWasMadeBeforeAFailureCanBeReleased) {
    const char* points[] = {"CreateCompatibleDC", "CreateCompatibleBitmap", "SelectObject"};
    for (const char* point : points) {
        SCOPED_TRACE(point);
        Platform fresh;
        InitScreen(kWidth, kHeight);
        FailNthCall(point, 1);
        Surface s;
        EXPECT_FALSE(Acquire(&s, kWidth, kHeight));
        Release(&s);
        EXPECT_EQ(s.snapshotDC, 0);
    }
}

} // namespace
} // namespace platform
