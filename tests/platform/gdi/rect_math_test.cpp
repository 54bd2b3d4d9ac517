/*
 * Checks rectangle arithmetic on half-open rects, whose right and bottom edges lie outside.
 * NormalizeClip gets random rects, and its result is compared with the input cell by cell through
 * Coverage. IntersectRects and SubtractRect get a table of hand-worked cases, tied together by an
 * area sum.
 */
#include "platform/gdi/rect_math.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace platform {
namespace {

constexpr int kGrid = 24;

// How many rects of `rects` cover each cell of a kGrid x kGrid field.
std::vector<int> Coverage(const std::vector<DamageRect>& rects, const DamageRect& bounds) {
    // Cells are indexed without a range check of their own, so bounds must lie within the grid.
    std::vector<int> count(kGrid * kGrid, 0);
    for (const DamageRect& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
                    count[y * kGrid + x]++;
    return count;
}

TEST(RectMath, NormalizeClipCoversTheSameAreaOnce) {
    std::mt19937 random(3);
    const DamageRect bounds{2, 1, 21, 20};
    for (int round = 0; round < 200; ++round) {
        std::vector<DamageRect> rects;
        int n = 1 + random() % 6;
        for (int i = 0; i < n; ++i) {
            int l = random() % kGrid, t = random() % kGrid;
            // Sizes may be zero and never pass the grid's edge: l = 20 allows widths 0 to 4, so r
            // is at most 24. Empty input rects therefore occur and must not survive into the
            // result.
            int r = l + random() % (kGrid - l + 1), b = t + random() % (kGrid - t + 1);
            rects.push_back({l, t, r, b});
        }
        std::vector<DamageRect> clip = NormalizeClip(rects, bounds);
        std::vector<int> before = Coverage(rects, bounds);
        // Counted over the whole grid and not just bounds, so that a piece sticking out of bounds
        // shows up as a 1 where 0 is expected.
        std::vector<int> after = Coverage(clip, DamageRect{0, 0, kGrid, kGrid});
        for (int i = 0; i < kGrid * kGrid; ++i) {
            int x = i % kGrid, y = i / kGrid;
            bool inBounds =
                x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
            // A cell covered by several input rects must still count exactly 1, which rules out
            // overlap in the result as well as gaps.
            ASSERT_EQ(after[i], before[i] > 0 && inBounds ? 1 : 0)
                << "round " << round << " cell " << x << "," << y;
        }
        for (const DamageRect& r : clip)
            ASSERT_FALSE(RectEmpty(r));
    }
}

TEST(RectMath, IntersectAndSubtract) {
    struct Case {
        DamageRect a, b, common;
        // A hole in the middle leaves four pieces, an overlap that takes a whole side leaves one,
        // and full cover leaves none.
        size_t outside; // pieces of a outside b
    } cases[] = {
        {{0, 0, 10, 10}, {2, 2, 5, 5}, {2, 2, 5, 5}, 4},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, 1}, // touching edges do not meet
        {{0, 0, 10, 10}, {-5, -5, 20, 20}, {0, 0, 10, 10}, 0},
        {{0, 0, 10, 10}, {5, -1, 20, 11}, {5, 0, 10, 10}, 1},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, 0}, // empty a
    };
    for (const Case& c : cases) {
        DamageRect got = IntersectRects(c.a, c.b);
        // Rects that do not meet must give exactly {0, 0, 0, 0}, not just some rect without area.
        EXPECT_EQ(got.left, c.common.left);
        EXPECT_EQ(got.top, c.common.top);
        EXPECT_EQ(got.right, c.common.right);
        EXPECT_EQ(got.bottom, c.common.bottom);
        std::vector<DamageRect> out;
        SubtractRect(c.a, c.b, &out);
        EXPECT_EQ(out.size(), c.outside);
        long long area = 0;
        for (const DamageRect& r : out)
            area += RectArea(r);
        // What is left of a plus the common part must make up a again: in the first case 100 - 9 =
        // 91.
        EXPECT_EQ(area, RectArea(c.a) - RectArea(got));
    }
}

} // namespace
} // namespace platform
