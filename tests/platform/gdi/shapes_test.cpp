// Rectangles and lines.
#include "gdi_fixture.h"

#include <algorithm>

namespace platform {
namespace {

// Draws rectangles and lines through a screen device context and compares the pixels that changed
// with an expected set. Each shape is drawn on black, so a pixel that is not 0 was put there by
// the pen or the brush. Both kinds of shape leave out their far end: a rectangle its right and
// bottom edges, a line its last point.
TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    HDC dc = WholeScreenDC();
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, CreateSolidBrush(RGB(255, 0, 0)));
    ASSERT_TRUE(Rectangle(dc, 1, 1, 6, 5)); // 5 x 4, right and bottom exclusive
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool inside = x >= 1 && x < 6 && y >= 1 && y < 5;
            // With 6 and 5 excluded, the last column drawn is 5 and the last row is 4.
            bool edge = inside && (x == 1 || x == 5 || y == 1 || y == 4);
            uint32_t expect = edge ? 0xFFFFFF : inside ? 0xFF0000 : 0;
            ASSERT_EQ(At(x, y), expect) << x << "," << y;
        }
    }
}

TEST_F(GdiTest, RectangleWithoutPenOrBrush) {
    HDC dc = WholeScreenDC();
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 0, 0, 3, 3);
    // Without a pen the brush covers the whole 3 x 3 area; no border is left unpainted.
    EXPECT_EQ(PixelsNot(0).size(), 9u);
    FillScreenRect({0, 0, kWidth, kHeight}, 0);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, 4, 4);
    // The outline alone is 4 x 4 less the 2 x 2 interior: 16 - 4 = 12.
    EXPECT_EQ(PixelsNot(0).size(), 12u);
    EXPECT_EQ(At(1, 1), 0u);
}

TEST_F(GdiTest, LinesLeaveOutTheirEndPoint) {
    // In the line from (4,2) to (0,0), y falls by half a pixel per column, and the halves 1.5 and
    // 0.5 become 1 and 0.
    struct Case {
        int16_t x0, y0, x1, y1;
        std::vector<std::pair<int, int>> pixels;
    } cases[] = {
        {0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {2, 3, 2, 0, {{2, 1}, {2, 2}, {2, 3}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {5, 5, 5, 5, {}},
    };
    HDC dc = WholeScreenDC();
    SelectObject(dc, GetStockObject(WHITE_PEN));
    for (const Case& c : cases) {
        FillScreenRect({0, 0, kWidth, kHeight}, 0);
        MoveTo(dc, c.x0, c.y0);
        ASSERT_TRUE(LineTo(dc, c.x1, c.y1));
        // Both lists are sorted by row and then column, so the order of drawing does not matter.
        auto got = PixelsNot(0);
        std::sort(got.begin(), got.end(), [](auto a, auto b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        auto expect = c.pixels;
        std::sort(expect.begin(), expect.end(), [](auto a, auto b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        EXPECT_EQ(got, expect) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        // MoveTo returns the previous position, x in the low word and y in the high word.
        EXPECT_EQ(MoveTo(dc, 0, 0), (DWORD)MAKELONG(c.x1, c.y1)) << "the end is the new position";
    }
}

TEST_F(GdiTest, LinesAreClipped) {
    HDC dc = CreateScreenDC(0, 0, {{0, 0, 3, 12}});
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, -5, 1);
    LineTo(dc, 30, 1);
    // The clip keeps columns 0 to 2 of a line that starts and ends outside it.
    EXPECT_EQ(PixelsNot(0).size(), 3u);
}

} // namespace
} // namespace platform
