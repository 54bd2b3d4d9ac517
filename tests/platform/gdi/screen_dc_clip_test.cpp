// Screen DCs: logical coordinates from the origin, drawing cut to the clip rectangles.
#include "gdi_fixture.h"

namespace platform {
namespace {

using Clip = std::vector<DamageRect>;

struct ClipCase {
    const char* name;
    int originX, originY;
    Clip clip;
    // Relative to the DC's origin, whereas the clip rects are in screen coordinates.
    int16_t x, y;         // logical point drawn
    bool drawn;           // whether it lands
    int screenX, screenY; // where, when it does
};

// The screen point is origin plus logical point: (5, 2) + (3, 4) = (8, 6). With a right edge of
// 15, logical x 9 lands on column 14, while 10 would be column 15 and is dropped. In the case
// beyond the screen, 10 + 6 = 16 is inside the clip but past the screen's edge.
const ClipCase kClipCases[] = {
    {"origin zero, inside", 0, 0, {{0, 0, 16, 12}}, 3, 4, true, 3, 4},
    {"origin moves the point", 5, 2, {{5, 2, 15, 11}}, 3, 4, true, 8, 6},
    {"left of the clip", 5, 2, {{5, 2, 15, 11}}, -1, 0, false, 0, 0},
    {"right edge is exclusive", 5, 2, {{5, 2, 15, 11}}, 10, 0, false, 0, 0},
    {"last column inside", 5, 2, {{5, 2, 15, 11}}, 9, 8, true, 14, 10},
    {"bottom edge is exclusive", 5, 2, {{5, 2, 15, 11}}, 0, 9, false, 0, 0},
    {"second of two rects", 0, 0, {{0, 0, 4, 4}, {8, 8, 12, 12}}, 9, 9, true, 9, 9},
    {"between two rects", 0, 0, {{0, 0, 4, 4}, {8, 8, 12, 12}}, 6, 6, false, 0, 0},
    {"covered part of a window", 2, 2, {{2, 2, 6, 10}, {6, 6, 10, 10}}, 5, 1, false, 0, 0},
    {"empty clip draws nothing", 0, 0, {}, 1, 1, false, 0, 0},
    {"clip beyond the screen is cut", 10, 0, {{10, 0, 30, 12}}, 6, 0, false, 0, 0},
    {"negative origin", -4, -3, {{0, 0, 16, 12}}, 6, 5, true, 2, 2},
};

TEST_F(GdiTest, SetPixelFollowsOriginAndClip) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own platform and screen, so the pixel counts below see only what
        // this case drew.
        Platform fresh;
        InitScreen(kWidth, kHeight);
        HDC dc = CreateScreenDC(c.originX, c.originY, c.clip);
        ASSERT_NE(dc, 0);
        COLORREF got = SetPixel(dc, c.x, c.y, RGB(255, 0, 0));
        if (c.drawn) {
            EXPECT_EQ(got, RGB(255, 0, 0));
            // A COLORREF keeps red in its low byte, the frame keeps it in bits 16 to 23, so
            // RGB(255, 0, 0) is stored as 0xFF0000.
            EXPECT_EQ(At(c.screenX, c.screenY), 0xFF0000u);
            EXPECT_EQ(PixelsNot(0).size(), 1u);
            EXPECT_EQ(GetPixel(dc, c.x, c.y), RGB(255, 0, 0));
        } else {
            EXPECT_EQ(got, (COLORREF)CLR_INVALID);
            EXPECT_TRUE(PixelsNot(0).empty());
            // Reading obeys the clip as well: a point that cannot be drawn cannot be read through
            // the same DC.
            EXPECT_EQ(GetPixel(dc, c.x, c.y), (COLORREF)CLR_INVALID);
        }
    }
}

TEST_F(GdiTest, AreaOperationsAreCutToEveryClipRect) {
    HDC dc = CreateScreenDC(1, 1, {{1, 1, 5, 5}, {8, 2, 12, 4}});
    // Reaches past both clip rects on every side, even after the origin shifts it by 1, so only
    // the clip decides what is filled.
    RECT all{-10, -10, 40, 40};
    EXPECT_NE(FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH)), 0);
    std::vector<std::pair<int, int>> white;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (At(x, y) == 0xFFFFFFu)
                white.push_back({x, y});
    // The rects hold 4 x 4 and 4 x 2 pixels. This count, together with the containment check
    // below, shows that every pixel of both was filled and none outside.
    EXPECT_EQ(white.size(), 16u + 8u);
    for (auto [x, y] : white) {
        bool inFirst = x >= 1 && x < 5 && y >= 1 && y < 5;
        bool inSecond = x >= 8 && x < 12 && y >= 2 && y < 4;
        EXPECT_TRUE(inFirst || inSecond) << x << "," << y;
    }
}

// Overlapping clip rects from the window system must not apply an operation twice.
TEST_F(GdiTest, OverlappingClipRectsInvertOnce) {
    // The rects share the square from 4 to 8. Inverting per rect without removing the overlap
    // would flip (5, 5) twice and leave it black. The other points lie in the first rect only, in
    // the second only, and in neither.
    HDC dc = CreateScreenDC(0, 0, {{0, 0, 8, 8}, {4, 4, 12, 12}});
    EXPECT_TRUE(PatBlt(dc, 0, 0, kWidth, kHeight, DSTINVERT));
    EXPECT_EQ(At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(At(10, 10), 0xFFFFFFu);
    EXPECT_EQ(At(10, 1), 0u);
}

TEST_F(GdiTest, GeometryChangesTakeEffectAtOnce) {
    HDC dc = CreateScreenDC(0, 0, {{0, 0, 16, 12}});
    // Logical (0, 0) now lands on (4, 4), inside the new clip, while (5, 5) becomes (9, 9), past
    // its exclusive edge at 8.
    SetScreenDCGeometry(dc, 4, 4, {{4, 4, 8, 8}});
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(0, 0, 255)), RGB(0, 0, 255));
    EXPECT_EQ(At(4, 4), 0x0000FFu);
    EXPECT_EQ(SetPixel(dc, 5, 5, RGB(0, 0, 255)), (COLORREF)CLR_INVALID);
    // An empty clip list stops all drawing but leaves the DC in existence.
    SetScreenDCGeometry(dc, 0, 0, {}); // hidden
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(0, 255, 0)), (COLORREF)CLR_INVALID);
    EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(GdiTest, ScreenDCsKeepWorkingWhenTheScreenIsReplaced) {
    // The clip is larger than the screen on purpose: it must be cut to whichever screen is current
    // when drawing. After the change to 32 x 24, (20, 20) lands, while (40, 5) is within the clip
    // but past the new width.
    HDC dc = CreateScreenDC(0, 0, {{0, 0, 100, 100}});
    InitScreen(32, 24);
    EXPECT_EQ(SetPixel(dc, 20, 20, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(ScreenFrame().pixels[20 * 32 + 20], 0x010203u);
    EXPECT_EQ(SetPixel(dc, 40, 5, RGB(1, 2, 3)), (COLORREF)CLR_INVALID);
}

TEST_F(GdiTest, ScreenDCLifetime) {
    HDC dc = WholeScreenDC();
    EXPECT_TRUE(IsScreenDC(dc));
    EXPECT_FALSE(DeleteDC(dc)) << "screen DCs belong to the window system";
    EXPECT_TRUE(IsScreenDC(dc));
    // Only this call ends a screen DC. From here on the old handle must make calls fail and not
    // reach the screen.
    DeleteScreenDC(dc);
    EXPECT_FALSE(IsScreenDC(dc));
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(9, 9, 9)), (COLORREF)CLR_INVALID);
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, WHITENESS));
    EXPECT_TRUE(PixelsNot(0).empty());
}

TEST_F(GdiTest, BadHandlesDrawNothing) {
    HBRUSH brush = (HBRUSH)GetStockObject(WHITE_BRUSH);
    RECT r{0, 0, 4, 4};
    // Besides null and handles that name nothing, the list has a live brush handle, so looking up
    // a DC must check the kind of object and not just that one exists.
    for (HDC bad : {(HDC)0, (HDC)1, (HDC)0x7FFF, (HDC)brush}) {
        EXPECT_EQ(SetPixel(bad, 0, 0, 0), (COLORREF)CLR_INVALID);
        EXPECT_EQ(GetPixel(bad, 0, 0), (COLORREF)CLR_INVALID);
        EXPECT_FALSE(PatBlt(bad, 0, 0, 1, 1, WHITENESS));
        EXPECT_EQ(FillRect(bad, &r, brush), 0);
        EXPECT_FALSE(BitBlt(bad, 0, 0, 1, 1, bad, 0, 0, SRCCOPY));
    }
    EXPECT_TRUE(PixelsNot(0).empty());
}

} // namespace
} // namespace platform
