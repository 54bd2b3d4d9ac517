/*
 * Checks DamageTiles, which turns a Damage made of points, rewritten pixels and rectangles into a
 * short list of rectangles to redraw. Scattered builds repeatable random damage,
 * DamageTiles::Cover reduces it, and ExpectCovers holds the result against the same damage. It
 * requires the list to stay within its limit, on the screen, free of empty or overlapping
 * rectangles, and to contain each damaged pixel. How tight the cover is gets measured only for
 * clustered damage, by summing areas.
 */
#include "platform/display/wayland/damage_tiles.h"

#include <gtest/gtest.h>

#include <random>

namespace platform {
namespace {

bool Inside(const DamageRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Every changed pixel covered, by at most `most` disjoint rectangles on the screen.
void ExpectCovers(const Damage& damage, const std::vector<DamageRect>& cover, int width, int height,
                  size_t most) {
    EXPECT_LE(cover.size(), most);
    for (size_t i = 0; i < cover.size(); ++i) {
        const DamageRect& r = cover[i];
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height &&
                    !RectEmpty(r));
        for (size_t j = i + 1; j < cover.size(); ++j) {
            const DamageRect& o = cover[j];
            // Right and bottom are exclusive, so rectangles that merely touch pass: one ending at
            // column 32 and one starting there share no pixel.
            EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom &&
                         o.top < r.bottom)
                << "rectangles " << i << " and " << j << " overlap";
        }
    }
    auto covered = [&](int x, int y) {
        for (const DamageRect& r : cover)
            if (Inside(r, x, y))
                return true;
        return false;
    };
    // Only the first groupCount groups count as damage, whatever the size of the vector. A failing
    // ASSERT leaves this helper at the first uncovered pixel, but not the test that called it.
    for (size_t g = 0; g < damage.groupCount; ++g)
        for (const Point16& p : damage.groups[g].points)
            ASSERT_TRUE(covered(p.x, p.y)) << p.x << "," << p.y;
    for (const Point16& p : damage.rewritten)
        ASSERT_TRUE(covered(p.x, p.y)) << p.x << "," << p.y;
    for (const DamageRect& r : damage.rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_TRUE(covered(x, y)) << x << "," << y;
}

// The fixed seed gives the same points on each run. Every third point goes to rewritten, the
// others to the groups by parity: 0 and 3 are rewritten, 1 and 5 land in group 1, 2 and 4 in group
// 0. With a count of 1 both groups stay empty.
Damage Scattered(int count, int width, int height, unsigned seed) {
    Damage d;
    d.groups.resize(2);
    d.groupCount = 2;
    d.groups[1].layer = PointLayer::Over;
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        Point16 p{static_cast<int16_t>(random() % width), static_cast<int16_t>(random() % height)};
        (i % 3 == 0 ? d.rewritten : d.groups[i % 2].points).push_back(p);
    }
    return d;
}

TEST(DamageTiles, ScatteredPixelsBecomeAFewDisjointRectangles) {
    struct Case {
        int points, width, height;
    } cases[] = {{1, 1920, 1080}, {40, 1920, 1080}, {20000, 1920, 1080}, {300, 641, 479}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        DamageTiles tiles(32);
        Damage d = Scattered(c.points, c.width, c.height, 7);
        ExpectCovers(d, tiles.Cover(d, c.width, c.height), c.width, c.height, 32);
    }
}

TEST(DamageTiles, AreasAndPointsTogether) {
    DamageTiles tiles(8);
    Damage d = Scattered(50, 800, 600, 3);
    d.rects = {{10, 10, 300, 40}, {790, 590, 900, 700}, {-5, 500, 20, 520}};
    // Cover must see the rectangles that hang over the edges, so they are trimmed only after the
    // call. ExpectCovers looks up every pixel of d.rects, and one off the screen could never be
    // covered.
    std::vector<DamageRect> cover = tiles.Cover(d, 800, 600);
    d.rects[1] = {790, 590, 800, 600}; // the parts on the screen must be covered
    d.rects[2] = {0, 500, 20, 520};
    ExpectCovers(d, cover, 800, 600, 8);
}

TEST(DamageTiles, ClusteredChangesStayNearThem) {
    // A dialog's caret and a few grains: small tiles around each, not the whole screen.
    DamageTiles tiles(32, 32);
    Damage d;
    d.rects = {{100, 100, 102, 116}};
    d.rewritten = {{1000, 900}, {1001, 900}};
    const std::vector<DamageRect>& cover = tiles.Cover(d, 1920, 1080);
    long long area = 0;
    for (const DamageRect& r : cover)
        area += RectArea(r);
    // On a grid of 32 the caret lies within columns and rows 96 to 127, and both grains within
    // columns 992 to 1023 and rows 896 to 927: two tiles of 1024 pixels, 2048 in all.
    EXPECT_EQ(area, 2 * 32 * 32);
    ExpectCovers(d, cover, 1920, 1080, 32);
}

TEST(DamageTiles, NothingChangedIsNothingDamaged) {
    DamageTiles tiles;
    Damage d;
    d.groups.resize(1);
    d.groupCount = 1;
    EXPECT_TRUE(tiles.Cover(d, 640, 480).empty());
}

} // namespace
} // namespace platform
