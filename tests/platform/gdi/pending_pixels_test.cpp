// Single pixels drawn on the screen wait in a queue; every other call must find the screen as if
// each had been written at once, in order.
#include "gdi_fixture.h"
#include "platform/gdi/screen.h"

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

// Shows `damage` over `shown` as a display must (see Damage): under groups, over groups,
// rewritten points in the frame's colours, then areas.
void ShowDamage(const Damage& damage, const FrameBuffer& frame, std::vector<uint32_t>& shown) {
    struct Shower {
        const FrameBuffer& frame;
        std::vector<uint32_t>& shown;
        size_t At(Point16 p) const { return (size_t)p.y * frame.stride + p.x; }
        void Points(uint32_t colour, const std::vector<Point16>& points) {
            for (Point16 p : points)
                shown[At(p)] = colour;
        }
        void Rewritten(const std::vector<Point16>& points) {
            for (Point16 p : points)
                shown[At(p)] = PixelAt(frame, p);
        }
        void Area(const DamageRect& r) {
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    shown[(size_t)y * frame.stride + x] =
                        frame.pixels[(size_t)y * frame.stride + x];
        }
    };
    ForEachChange(damage, Shower{frame, shown});
}

size_t PointsIn(const Damage& damage) {
    size_t n = damage.rewritten.size();
    for (size_t g = 0; g < damage.groupCount; ++g)
        n += damage.groups[g].points.size();
    return n;
}

TEST_F(GdiTest, DamageShownInItsOrderGivesTheScreenAfterAnyMixOfSinglePixels) {
    InitScreen(64, 64);
    HDC window = CreateScreenDC(0, 0, {{0, 0, 64, 64}});
    MemoryDC snapA = MakeColorMemoryDC(64, 64), snapB = MakeColorMemoryDC(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            SetPixel(snapA.dc, (int16_t)x, (int16_t)y, RGB(x * 4, y * 4, 7));
            SetPixel(snapB.dc, (int16_t)x, (int16_t)y, RGB(9, x * 4, y * 4));
        }
    const COLORREF colours[] = {kRed, kGreen, kBlue, RGB(0, 0, 0)};
    uint32_t state = 1;
    auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int round = 0; round < 20; ++round) {
        std::vector<uint32_t> shown(ScreenFrame().pixels, ScreenFrame().pixels + 64 * 64);
        ClearScreenDamage();
        // Dense rounds: few pixels, many writes, most pixels written several times in one
        // round, every way; fewer writes than would turn the damage into the whole screen.
        // Sparse rounds: writes spread over the screen, most in lines of their own.
        const bool dense = round % 2 == 0;
        const int writes = dense ? 900 : 120;
        const uint32_t span = dense ? 12 : 64;
        for (int i = 0; i < writes; ++i) {
            int16_t x = (int16_t)(next() % span), y = (int16_t)(next() % span);
            switch (next() % 8) {
            case 0:
            case 1: SetPixel(window, x, y, colours[next() % 4]); break;
            case 2: PatBlt(window, x, y, 1, 1, next() % 2 ? BLACKNESS : WHITENESS); break;
            case 3:
            case 4: BitBlt(window, x, y, 1, 1, snapA.dc, x, y, SRCCOPY); break;
            case 5:
                BitBlt(window, x, y, 1, 1, next() % 2 ? snapB.dc : snapA.dc, (x + 3) % 64, y,
                       SRCCOPY);
                break;
            case 6: PatBlt(window, x, y, 1, 1, DSTINVERT); break;
            case 7:
                if (next() % 50 == 0)
                    PatBlt(window, x, y, 3, 2, PATCOPY); // an area now and then
                else if (next() % 10 == 0)
                    SetPixel(snapA.dc, x, y, colours[next() % 4]); // the source changes
                break;
            }
        }
        const Damage& damage = ScreenDamage();
        EXPECT_LE(PointsIn(damage), (size_t)writes) << "a point at most for each write";
        for (const DamageRect& r : damage.rects)
            ASSERT_LT((r.right - r.left) * (r.bottom - r.top), 64 * 64) << "points were kept";
        ShowDamage(damage, ScreenFrame(), shown);
        const std::vector<uint32_t> frame(ScreenFrame().pixels, ScreenFrame().pixels + 64 * 64);
        ASSERT_EQ(shown, frame) << "round " << round;
    }
}

TEST_F(GdiTest, APixelPlottedAfterItsRestoreNeedsNoRewrite) {
    HDC window = WholeScreenDC();
    MemoryDC snap = MakeColorMemoryDC(kWidth, kHeight);
    ClearScreenDamage();
    // A falling grain's tick: restore where it was, plot where it is; a blocked grain's: both
    // on one pixel.
    PatBlt(window, 2, 2, 1, 1, BLACKNESS);
    SetPixel(window, 2, 7, kRed);
    BitBlt(window, 5, 5, 1, 1, snap.dc, 5, 5, SRCCOPY);
    SetPixel(window, 5, 5, kRed);
    const Damage& damage = ScreenDamage();
    EXPECT_TRUE(damage.rewritten.empty());
    EXPECT_EQ(PointsIn(damage), 4u);
    // A plot then a restore of it cannot be ordered by layers.
    ClearScreenDamage();
    SetPixel(window, 5, 5, kRed);
    BitBlt(window, 5, 5, 1, 1, snap.dc, 5, 5, SRCCOPY);
    ASSERT_EQ(ScreenDamage().rewritten.size(), 1u);
    EXPECT_EQ(ScreenDamage().rewritten[0].x, 5);
}

// A line (16 pixels of the frame) keeps what its points may be in, not what each pixel is in:
// writes to two pixels of one line are taken as if both were to one pixel.
TEST_F(GdiTest, WritesToOneLineThatLayersCannotOrderAreRewritten) {
    enum Op { Plot, PlotOther, Black, White };
    struct Write {
        Op op;
        int16_t x; // on row 2; a row of this screen is one line
    };
    struct Case {
        const char* what;
        std::vector<Write> writes;
        size_t rewritten;
    } cases[] = {
        {"a restore then a plot of one pixel", {{Black, 3}, {Plot, 3}}, 0},
        {"a restore then a plot beside it", {{Black, 3}, {Plot, 4}}, 0},
        {"a plot then a restore beside it", {{Plot, 3}, {Black, 4}}, 1},
        {"two plots in two colours", {{Plot, 3}, {PlotOther, 9}}, 1},
        {"black restores, then a plot over one", {{Black, 3}, {Black, 9}, {Plot, 9}}, 0},
        {"restores in two colours", {{White, 3}, {Black, 9}}, 1},
        {"restores in two colours, then a plot", {{White, 3}, {Black, 9}, {Plot, 3}}, 1},
    };
    for (const Case& c : cases) {
        InitScreen(kWidth, kHeight);
        HDC window = WholeScreenDC();
        std::vector<uint32_t> shown(ScreenFrame().pixels, ScreenFrame().pixels + kWidth * kHeight);
        for (int16_t x = 0; x < kWidth; ++x)
            SetPixel(window, x, 2, RGB(9, 9, 9)); // every pixel of the line had something
        ShowDamage(ScreenDamage(), ScreenFrame(), shown);
        ClearScreenDamage();
        for (const Write& w : c.writes) {
            switch (w.op) {
            case Plot: SetPixel(window, w.x, 2, kRed); break;
            case PlotOther: SetPixel(window, w.x, 2, kGreen); break;
            case Black: PatBlt(window, w.x, 2, 1, 1, BLACKNESS); break;
            case White: PatBlt(window, w.x, 2, 1, 1, WHITENESS); break;
            }
        }
        const Damage& damage = ScreenDamage();
        EXPECT_EQ(damage.rewritten.size(), c.rewritten) << c.what;
        ShowDamage(damage, ScreenFrame(), shown);
        const std::vector<uint32_t> frame(ScreenFrame().pixels,
                                          ScreenFrame().pixels + kWidth * kHeight);
        EXPECT_EQ(shown, frame) << c.what;
    }
    // Neighbours across a line's end are in two lines: a plot then a restore needs no rewrite.
    InitScreen(32, 4);
    HDC window = CreateScreenDC(0, 0, {{0, 0, 32, 4}});
    SetPixel(window, 15, 1, kRed);
    PatBlt(window, 16, 1, 1, 1, BLACKNESS);
    EXPECT_TRUE(ScreenDamage().rewritten.empty());
}

// A screen moved into memory the display lends keeps every pixel, queued ones too, and its
// DCs draw there; given back, the screen is empty. Large enough for the old frame's pages to go
// back as they are copied.
TEST_F(GdiTest, AScreenMovedIntoLentMemoryKeepsItsPixels) {
    constexpr int w = 1024, h = 768;
    InitScreen(w, h);
    HDC window = CreateScreenDC(0, 0, {{0, 0, w, h}});
    uint32_t* own = ScreenFrame().pixels;
    for (size_t i = 0; i < (size_t)w * h; ++i)
        own[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
    std::vector<uint32_t> expected(own, own + (size_t)w * h);
    SetPixel(window, 1000, 700, kRed); // still queued
    expected[(size_t)700 * w + 1000] = 0xC80000;
    std::vector<uint32_t> lent((size_t)w * h);
    CurrentScreen().MoveInto(lent.data());
    ASSERT_EQ(ScreenFrame().pixels, lent.data());
    EXPECT_TRUE(lent == expected);
    PatBlt(window, 0, 0, 1, 1, WHITENESS);
    SetPixel(window, 5, 600, kGreen);
    EXPECT_EQ(GetPixel(window, 5, 600), kGreen);
    EXPECT_EQ(lent[0], 0xFFFFFFu);
    ReturnLentScreen();
    EXPECT_EQ(ScreenFrame().pixels, nullptr);
}

} // namespace
} // namespace platform
