// What drawing records as changed on the screen.
#include "gdi_fixture.h"

#include <algorithm>

namespace platform {
namespace {

// Folds a point into one number so that lists of points can be sorted and compared whole.
uint32_t Index(int x, int y) {
    return (uint32_t)(y * ScreenFrame().stride + x);
}

// Every point recorded, as screen indexes, sorted.
std::vector<uint32_t> Points() {
    // Collects both kinds of record, the points grouped by colour and the rewritten ones. Sorting
    // makes the result independent of drawing order; duplicates stay, so its size counts records,
    // not distinct pixels.
    const Damage& d = ScreenDamage();
    std::vector<uint32_t> out;
    for (size_t g = 0; g < d.groupCount; ++g)
        for (Point16 p : d.groups[g].points)
            out.push_back(Index(p.x, p.y));
    for (Point16 p : d.rewritten)
        out.push_back(Index(p.x, p.y));
    std::sort(out.begin(), out.end());
    return out;
}

bool HasRect(int l, int t, int r, int b) {
    const auto& rects = ScreenDamage().rects;
    return std::any_of(rects.begin(), rects.end(), [&](const DamageRect& d) {
        return d.left == l && d.top == t && d.right == r && d.bottom == b;
    });
}

// The DC's origin is at (2, 3), so its pixel (1, 1) is recorded as (3, 4) on the screen. The 1 x 1
// PatBlt and BitBlt count as points too, and both being black they share one group.
TEST_F(GdiTest, SinglePixelsAreRecordedAsPoints) {
    HDC window = CreateScreenDC(2, 3, {{2, 3, 12, 10}});
    MemoryDC snap = MakeColorMemoryDC(10, 7);
    SetPixel(window, 1, 1, RGB(1, 1, 1));
    PatBlt(window, 2, 2, 1, 1, BLACKNESS);
    BitBlt(window, 4, 4, 1, 1, snap.dc, 4, 4, SRCCOPY);
    SetPixel(window, 50, 50, RGB(1, 1, 1)); // clipped away: nothing recorded
    EXPECT_TRUE(ScreenDamage().rects.empty());
    EXPECT_EQ(Points(), (std::vector<uint32_t>{Index(3, 4), Index(4, 5), Index(6, 7)}));
    const Damage& d = ScreenDamage();
    ASSERT_EQ(d.groupCount, 2u) << "one grey over, one black under (the copy's black too)";
    EXPECT_EQ(d.groups[0].colour, 0x010101u);
    EXPECT_EQ(d.groups[0].layer, PointLayer::Over);
    EXPECT_EQ(d.groups[1].colour, 0u);
    EXPECT_EQ(d.groups[1].layer, PointLayer::Under);
    EXPECT_EQ(d.groups[1].points.size(), 2u);
}

// The fill spans x 2 to 10, and the clip leaves 2 to 4 and 8 to 10; the gap from 4 to 8 must not
// be reported as changed.
TEST_F(GdiTest, AreasAreRecordedAsTheirClippedPieces) {
    HDC window = CreateScreenDC(0, 0, {{0, 0, 4, 4}, {8, 0, 12, 4}});
    PatBlt(window, 2, 1, 8, 2, WHITENESS);
    EXPECT_EQ(ScreenDamage().rects.size(), 2u);
    EXPECT_TRUE(HasRect(2, 1, 4, 3));
    EXPECT_TRUE(HasRect(8, 1, 10, 3));
    EXPECT_TRUE(Points().empty());
}

// Once the whole screen is recorded, the earlier point and the 3 x 3 rectangle say nothing more
// and are dropped.
TEST_F(GdiTest, AFullScreenOperationReplacesEverythingRecorded) {
    HDC window = WholeScreenDC();
    SetPixel(window, 1, 1, RGB(1, 1, 1));
    PatBlt(window, 0, 0, 3, 3, WHITENESS);
    PatBlt(window, 0, 0, kWidth, kHeight, BLACKNESS);
    EXPECT_TRUE(Points().empty());
    ASSERT_EQ(ScreenDamage().rects.size(), 1u);
    EXPECT_TRUE(HasRect(0, 0, kWidth, kHeight));
}

// The limit is a quarter of the screen's pixels and is inclusive: exactly that many stay points,
// and one more turns them into a rectangle.
TEST_F(GdiTest, TooManyPointsBecomeOneFullScreenRect) {
    HDC window = WholeScreenDC();
    const int quarter = kWidth * kHeight / 4;
    for (int i = 0; i < quarter; ++i)
        SetPixel(window, (int16_t)(i % kWidth), (int16_t)(i / kWidth), RGB(9, 9, 9));
    EXPECT_EQ(Points().size(), (size_t)quarter);
    EXPECT_TRUE(ScreenDamage().rects.empty());
    SetPixel(window, 0, 11, RGB(9, 9, 9));
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(ScreenDamage().rects.size(), 1u);
    EXPECT_TRUE(HasRect(0, 0, kWidth, kHeight));
    // Goes past the limit again after the collapse, when points must neither gather anew nor add a
    // second rectangle.
    for (int i = 0; i < 2 * quarter; ++i)
        SetPixel(window, (int16_t)(i % kWidth), (int16_t)(i / kWidth), RGB(9, 9, 9));
    EXPECT_EQ(ScreenDamage().rects.size(), 1u) << "the full-screen rect is not repeated";
}

// A picture restored pixel by pixel: past 16 colours the restores are rewritten points, and past
// kMaxRewrittenPoints of those the whole screen is one area, however few points there are.
TEST_F(GdiTest, TooManyRewrittenPointsBecomeOneFullScreenRect) {
    constexpr int w = 512, h = 128;
    InitScreen(w, h);
    HDC window = CreateScreenDC(0, 0, {{0, 0, w, h}});
    MemoryDC picture = MakeColorMemoryDC(w, h);
    // Gives each pixel a colour of its own: x / 2 and x % 2 together determine x (0 to 511 fits as
    // 0 to 255 plus one bit), and y is the green. No two restores can then share a colour group.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(picture.dc, (int16_t)x, (int16_t)y, RGB(x / 2, y, x % 2));
    ClearScreenDamage();
    auto restore = [&](int i) {
        BitBlt(window, i % w, i / w, 1, 1, picture.dc, i % w, i / w, SRCCOPY);
    };
    int i = 0;
    // Stops on the number of rewritten points, while i counts all restores, including the earlier
    // ones filed under colour groups; hence Points() must hold i entries.
    while (ScreenDamage().rewritten.size() < kMaxRewrittenPoints)
        restore(i++);
    EXPECT_TRUE(ScreenDamage().rects.empty());
    EXPECT_EQ(Points().size(), (size_t)i);
    restore(i++);
    EXPECT_TRUE(Points().empty());
    ASSERT_EQ(ScreenDamage().rects.size(), 1u);
    EXPECT_TRUE(HasRect(0, 0, w, h));
    restore(i++);
    EXPECT_TRUE(Points().empty()) << "no point is filed after the collapse";
    // Pixel (1, 0) was drawn as RGB(0, 0, 1), which the frame holds as 0x00RRGGBB, so its blue
    // lands in the low byte.
    EXPECT_EQ(At(1, 0), 0x000001u) << "the frame has every restore";
    // restore(i++) has already moved i on, so the last pixel restored is i - 1.
    EXPECT_EQ(GetPixel(window, (int16_t)((i - 1) % w), (int16_t)((i - 1) / w)),
              RGB(((i - 1) % w) / 2, (i - 1) / w, ((i - 1) % w) % 2));
}

TEST_F(GdiTest, PointsDoNotAllocateOnceGrown) {
    HDC window = WholeScreenDC();
    // One pixel a row: each in a line of its own, so all go to the colour's group.
    for (int16_t y = 0; y < kHeight; ++y)
        SetPixel(window, y, y, RGB(1, 1, 1));
    ASSERT_EQ(ScreenDamage().groupCount, 1u);
    // The same address after clearing and refilling shows that the clear kept the group's storage
    // and that the second round did not need to grow it.
    const Point16* storage = ScreenDamage().groups[0].points.data();
    ClearScreenDamage();
    for (int16_t y = 0; y < kHeight; ++y)
        SetPixel(window, y, y, RGB(1, 1, 1));
    ASSERT_EQ(ScreenDamage().groupCount, 1u) << "the colour keeps its group";
    EXPECT_EQ(ScreenDamage().groups[0].points.data(), storage);
    EXPECT_EQ(ScreenDamage().groups[0].points.size(), (size_t)kHeight);
}

// The window DC has an empty clip list, so its PatBlt reaches no pixel. In the last BitBlt the
// screen is only the source, and reading it is no change.
TEST_F(GdiTest, MemoryDrawingAndOffScreenDrawingRecordNothing) {
    MemoryDC m = MakeColorMemoryDC(4, 4);
    HDC window = CreateScreenDC(0, 0, {});
    SetPixel(m.dc, 1, 1, RGB(1, 1, 1));
    PatBlt(m.dc, 0, 0, 4, 4, WHITENESS);
    PatBlt(window, 0, 0, 4, 4, WHITENESS);
    BitBlt(m.dc, 0, 0, 4, 4, window, 0, 0, SRCCOPY);
    EXPECT_TRUE(ScreenDamage().Empty());
}

TEST_F(GdiTest, ManyRectsMergeIntoTheirBounds) {
    InitScreen(2000, 20);
    HDC window = CreateScreenDC(0, 0, {{0, 0, 2000, 20}});
    // Draws 1100 touching strips, each 1 wide and 2 high, to pass the 1024 rectangles allowed. How
    // they are merged is left open: the checks ask only that some rectangle covers the first strip
    // and some rectangle the last.
    for (int16_t i = 0; i < 1100; ++i)
        PatBlt(window, i, 2, 1, 2, WHITENESS);
    ASSERT_LE(ScreenDamage().rects.size(), 1024u);
    bool covered = false;
    for (const DamageRect& r : ScreenDamage().rects)
        covered |= r.left <= 1099 && r.right >= 1100 && r.top <= 2 && r.bottom >= 4;
    EXPECT_TRUE(covered) << "the last rect is still inside what is recorded";
    bool first = false;
    for (const DamageRect& r : ScreenDamage().rects)
        first |= r.left <= 0 && r.right >= 1 && r.top <= 2 && r.bottom >= 4;
    EXPECT_TRUE(first);
}

} // namespace
} // namespace platform
