// Planning a Present: tiles and their runs, colour batches, clipping, repeats.
#include "platform/display/present_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using platform::DamageRect;
using platform::FrameBuffer;
using platform::PresentMethod;
using platform::PresentPlan;
using platform::PresentPlanner;

// A zeroed screen in memory whose rows may be longer than they are wide. View hands out a pointer
// into pixels, so the Screen must outlive every use of the view.
struct Screen {
    int width, height, stride;
    std::vector<uint32_t> pixels;
    Screen(int w, int h, int s) : width(w), height(h), stride(s), pixels(size_t(s) * h, 0) {}
    FrameBuffer View() { return {width, height, stride, pixels.data()}; }
    // Nothing is checked here, so tests can also name places off the screen: an x from width up to
    // stride lands in a row's padding, and y equal to height lies just past the buffer.
    uint32_t Index(int x, int y) const { return uint32_t(y * stride + x); }
};

// Rectangles keep the order of the plan, so comparing this text checks their order as well as
// their edges.
std::string Describe(const std::vector<DamageRect>& rects) {
    std::string text;
    for (const DamageRect& r : rects)
        text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
    return text;
}

// Dirty tiles that are neighbours in a row become one rectangle, while tiles above each other stay
// apart.
TEST(PresentPlan, TilesJoinAlongRowsAndStopAtTheScreensEdge) {
    Screen screen(100, 40, 110);
    PresentPlanner planner(16, 64);
    PresentPlan plan;
    platform::Damage damage;
    // The last two points must leave no trace: (105,5) is in the padding between width 100 and
    // stride 110, and (0,40) has index 4400, the size of the buffer. Of the others, (99,39) is in
    // the tile from (96,32) to (112,48), which is cut to the screen.
    damage.points = {screen.Index(0, 0),   screen.Index(17, 3), screen.Index(40, 15),
                     screen.Index(99, 39), screen.Index(5, 20), screen.Index(105, 5),
                     screen.Index(0, 40)};
    planner.Plan(screen.View(), damage, PresentMethod::Tiles, &plan);
    // Row 0: tiles 0, 1 and 2 dirty -> one run; row 1: tile 0; row 2: tile 6, cut at 100x40.
    EXPECT_EQ(Describe(plan.rects), "(0,0,48,16)(0,16,16,32)(96,32,100,40)");
    EXPECT_EQ(plan.groupCount, 0u);

    // The tile map starts clean again for the next Present.
    damage.points = {screen.Index(50, 30)};
    planner.Plan(screen.View(), damage, PresentMethod::Tiles, &plan);
    EXPECT_EQ(Describe(plan.rects), "(48,16,64,32)");
}

TEST(PresentPlan, TilesOverHalfTheScreenBecomeOneWholeImage) {
    Screen screen(64, 64, 64); // 16 tiles of 16x16
    PresentPlanner planner(16, 64);
    PresentPlan plan;
    platform::Damage damage;
    damage.rects = {{1, 1, 3, 3}};
    // Seven different tiles: all four of row 0 and the first three of row 1, hence two runs. The
    // rectangle lies inside tile 0.
    for (int t = 0; t < 7; ++t)
        damage.points.push_back(screen.Index((t % 4) * 16 + 3, (t / 4) * 16 + 5));
    planner.Plan(screen.View(), damage, PresentMethod::Tiles, &plan);
    EXPECT_EQ(plan.rects.size(), 3u) << "7 of 16 tiles: the rectangle and two runs";
    // This point dirties the last tile, the eighth of 16; together with the rectangle, exactly
    // half is already enough for the whole image.
    damage.points.push_back(screen.Index(60, 60));
    planner.Plan(screen.View(), damage, PresentMethod::Tiles, &plan);
    EXPECT_EQ(Describe(plan.rects), "(0,0,64,64)") << "8 of 16 tiles";
    // The tile map is clean afterwards.
    damage.rects.clear();
    damage.points = {screen.Index(20, 20)};
    planner.Plan(screen.View(), damage, PresentMethod::Tiles, &plan);
    EXPECT_EQ(Describe(plan.rects), "(16,16,32,32)");
}

// Both methods treat rectangles alike. The first two are cut to 100x40; the third starts at y 50,
// below the screen, and the fourth has no width, so neither yields a rectangle.
TEST(PresentPlan, RectanglesAreClippedAndEmptyOnesDropped) {
    Screen screen(100, 40, 100);
    PresentPlanner planner;
    PresentPlan plan;
    platform::Damage damage;
    damage.rects = {{-5, -5, 10, 10}, {90, 30, 200, 200}, {50, 50, 60, 60}, {20, 5, 20, 9}};
    for (PresentMethod method : {PresentMethod::Tiles, PresentMethod::Points}) {
        planner.Plan(screen.View(), damage, method, &plan);
        EXPECT_EQ(Describe(plan.rects), "(0,0,10,10)(90,30,100,40)");
    }
    // Whole takes no notice of the damage and gives the full screen once.
    planner.Plan(screen.View(), damage, PresentMethod::Whole, &plan);
    EXPECT_EQ(Describe(plan.rects), "(0,0,100,40)");
}

TEST(PresentPlan, PointsAreBatchedByColourWithoutRepeats) {
    Screen screen(50, 50, 64);
    // Colours a pixel and returns its index, so the damage list below paints the screen as it is
    // built.
    auto set = [&](int x, int y, uint32_t c) {
        screen.pixels[screen.Index(x, y)] = c;
        return screen.Index(x, y);
    };
    platform::Damage damage;
    // Batches come in the order their colours first appear, red and then green. The second (1,1)
    // is a repeat, and (60,1) is in the padding, since the width is 50 and the stride 64.
    damage.points = {set(1, 1, 0xFF0000), set(2, 2, 0x00FF00),   set(3, 3, 0xFF0000),
                     screen.Index(1, 1),  set(49, 49, 0x00FF00), screen.Index(60, 1)};
    // The top byte is not part of the colour.
    screen.pixels[screen.Index(2, 2)] |= 0xAB000000u;
    PresentPlanner planner(16, 64);
    PresentPlan plan;
    planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
    ASSERT_EQ(plan.groupCount, 2u);
    EXPECT_TRUE(plan.rects.empty());
    EXPECT_EQ(plan.groups[0].colour, 0xFF0000u);
    ASSERT_EQ(plan.groups[0].points.size(), 2u);
    EXPECT_EQ(plan.groups[0].points[0].x, 1);
    EXPECT_EQ(plan.groups[0].points[1].y, 3);
    // The pixel at (2,2) now holds 0xAB00FF00, yet it shares this batch with 0x00FF00 at (49,49).
    EXPECT_EQ(plan.groups[1].colour, 0x00FF00u);
    ASSERT_EQ(plan.groups[1].points.size(), 2u);
    EXPECT_EQ(plan.groups[1].points[1].x, 49);

    // A repeat is dropped within one Present only: the next one sees the point again.
    damage.points = {screen.Index(1, 1)};
    planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
    ASSERT_EQ(plan.groupCount, 1u);
    EXPECT_EQ(plan.groups[0].points.size(), 1u);
}

// Every point of a plan, as "colour@x,y".
std::set<std::string> Drawn(const PresentPlan& plan) {
    // Only the first groupCount entries of groups belong to the plan. The set makes the order of
    // batches irrelevant, but it also hides a point drawn twice in one colour. Colours are in
    // decimal: 0xFF0000 at (1,1) gives "16711680@1,1".
    std::set<std::string> out;
    for (size_t g = 0; g < plan.groupCount; ++g)
        for (const platform::Point16& p : plan.groups[g].points)
            out.insert(std::to_string(plan.groups[g].colour) + "@" + std::to_string(p.x) + "," +
                       std::to_string(p.y));
    return out;
}

// Each entry of values is the colour written at the point with the same position in points. With
// no rectangle in the damage, these colours are used instead of the screen's.
TEST(PresentPlan, RecordedValuesGiveTheColoursAndTheNewestOfAPointWins) {
    Screen screen(64, 64, 64);
    // What the screen holds now; the recorded values must agree where the planner trusts them,
    // so the pixels the plan should not read are spoiled.
    const uint32_t a = screen.Index(1, 1), b = screen.Index(2, 2), c = screen.Index(63, 63);
    screen.pixels[a] = 0x0000FF;
    screen.pixels[b] = 0x777777;
    screen.pixels[c] = 0x777777;
    platform::Damage damage;
    // Point a is written three times, as 0xFF0000, 0x00FF00 and 0x0000FF; only the last may be
    // drawn, and it is what the screen holds. For b and c the screen says 0x777777, so reading it
    // would show in the result.
    damage.points = {a, b, a, c, a};
    damage.values = {0xFF0000, 0x00FF00, 0x00FF00, 0xFF0000, 0x0000FF};
    PresentPlanner planner(16, 64);
    PresentPlan plan;
    planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
    EXPECT_EQ(Drawn(plan), (std::set<std::string>{std::to_string(0x0000FF) + "@1,1",
                                                  std::to_string(0x00FF00) + "@2,2",
                                                  std::to_string(0xFF0000) + "@63,63"}));

    // An area drawn in the same Present may have covered the points since: colours come from
    // the screen then.
    damage.rects = {{40, 40, 41, 41}};
    planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
    EXPECT_EQ(Drawn(plan), (std::set<std::string>{std::to_string(0x0000FF) + "@1,1",
                                                  std::to_string(0x777777) + "@2,2",
                                                  std::to_string(0x777777) + "@63,63"}));
}

// The batch limit equals the number of colours, so this also shows that reaching the limit is not
// an overflow.
TEST(PresentPlan, ManyColoursFindTheirOwnBatches) {
    Screen screen(256, 64, 256);
    platform::Damage damage;
    for (int i = 0; i < 3000; ++i) {
        int x = i % 256, y = i / 256;
        // 1000 colours, each three times, far apart in the damage.
        screen.pixels[screen.Index(x, y)] = uint32_t(i % 1000) * 7919u;
        damage.points.push_back(screen.Index(x, y));
    }
    PresentPlanner planner(16, 1000);
    PresentPlan plan;
    planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
    ASSERT_EQ(plan.groupCount, 1000u);
    for (size_t g = 0; g < plan.groupCount; ++g) {
        ASSERT_EQ(plan.groups[g].points.size(), 3u) << g;
        for (const platform::Point16& p : plan.groups[g].points)
            ASSERT_EQ(screen.pixels[screen.Index(p.x, p.y)], plan.groups[g].colour);
    }
}

// Five colours against a limit of four. The points at x 0 to 40 touch tiles 0, 1 and 2, which
// gives one run 48 wide; without the last point it is 32 wide.
TEST(PresentPlan, TooManyColoursFallBackToTiles) {
    Screen screen(64, 64, 64);
    platform::Damage damage;
    for (int i = 0; i < 5; ++i) {
        screen.pixels[screen.Index(i * 10, 0)] = uint32_t(i);
        damage.points.push_back(screen.Index(i * 10, 0));
    }
    PresentPlanner planner(16, 4);
    PresentPlan plan;
    planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
    EXPECT_EQ(plan.groupCount, 0u);
    EXPECT_EQ(Describe(plan.rects), "(0,0,48,16)");
    // Four colours would fit, but after an overflow the next 20 Presents go as tiles at once.
    damage.points.pop_back();
    for (int i = 0; i < 20; ++i) {
        planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
        ASSERT_EQ(plan.groupCount, 0u) << i;
        ASSERT_EQ(Describe(plan.rects), "(0,0,32,16)") << i;
    }
    // The 21st Present after the overflow tries points again, and four colours just fit.
    planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
    EXPECT_EQ(plan.groupCount, 4u);
    EXPECT_TRUE(plan.rects.empty());
}

// With tiles of 10, x 9 and x 10 fall in tiles 0 and 1 and join into one run. Point (35,19) is in
// column 3 of row 1, and (99,39) in column 9 of row 3.
TEST(PresentPlan, TilesOfASizeThatIsNotAPowerOfTwo) {
    Screen screen(100, 40, 100);
    PresentPlanner planner(10, 64);
    PresentPlan plan;
    platform::Damage damage;
    damage.points = {screen.Index(9, 0), screen.Index(10, 0), screen.Index(35, 19),
                     screen.Index(99, 39)};
    planner.Plan(screen.View(), damage, PresentMethod::Tiles, &plan);
    EXPECT_EQ(Describe(plan.rects), "(0,0,20,10)(30,10,40,20)(90,30,100,40)");
}

TEST(PresentPlan, RepeatsAreFoundOnEveryScreenSizeTheScreenTakes) {
    // The screen grows between Presents, and a point lies past the end of the buffer.
    PresentPlanner planner(16, 64);
    PresentPlan plan;
    // One planner serves all three sizes, growing and then shrinking. What it remembers of an
    // earlier screen must neither hide a point of the next one nor be too small for it.
    for (int size : {8, 300, 40}) {
        Screen screen(size, size, size + 3);
        uint32_t last = screen.Index(size - 1, size - 1);
        screen.pixels[last] = 0x123456;
        platform::Damage damage;
        // For size 8 the stride is 11 and the buffer has 88 pixels: last is 84, and the stray
        // index is 95, which must be dropped before its pixel is read. The other two points each
        // appear twice but are drawn once.
        damage.points = {last, screen.Index(0, 0), last, uint32_t(screen.pixels.size()) + 7,
                         screen.Index(0, 0)};
        planner.Plan(screen.View(), damage, PresentMethod::Points, &plan);
        ASSERT_EQ(plan.groupCount, 2u) << size;
        EXPECT_EQ(plan.groups[0].colour, 0x123456u) << size;
        ASSERT_EQ(plan.groups[0].points.size(), 1u) << size;
        EXPECT_EQ(plan.groups[0].points[0].x, size - 1) << size;
        EXPECT_EQ(plan.groups[0].points[0].y, size - 1) << size;
        EXPECT_EQ(plan.groups[1].points.size(), 1u) << size;
    }
}

} // namespace
