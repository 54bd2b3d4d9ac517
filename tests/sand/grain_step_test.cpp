// One grain's step: falling, landing, the slide decision and the reset request.
#include "tests/sand/sand_fixture.h"

#include "sand/grain_step.h"
#include "sand/pixel_writers.h"

#include <array>

namespace {

// Each test sets up a world with World, pins the column tops with SetTops, writes grain 0 directly
// and calls Step. The checks then read the drawing operations kept in surface.ops, along with the
// grain and column tops left in SandWorld.
class GrainStepTest : public SandTest {
  protected:
    // One sand of density 1 on a screen of cx columns; grain 0 is the one stepped.
    void World(WORD cx, WORD cy, WORD speed) {
        Configure({1, 0, 0, 0}, speed);
        ASSERT_TRUE(MakeWorld(cx, cy));
    }
    void SetTops(const std::vector<SHORT>& tops) {
        for (size_t x = 0; x < tops.size(); ++x)
            SandWorld.ColumnTops[x] = tops[x];
    }
    // Grain i of sand s stepped as the grain loop steps it, through the surface's operations.
    BOOL Step(WORD s, WORD i) {
        // The writer passes the step's plots and restores on to the recording surface, so
        // surface.ops ends up holding them in order.
        SurfaceWriter writer(surface);
        // g refers to the grain inside the world, so a test reads the moved grain back through
        // GrainAt. The column top is looked up with the x the grain has before the step.
        Grain& g = GrainAt(s, i);
        return StepGrain(writer, s, i, g, AsSigned(SaverSettings.speed[s]),
                         SandWorld.ColumnTops[AsUnsigned(g.x)]);
    }
    RecordingSurface surface;
};

struct FallCase {
    const char* name;
    WORD speed;
    SHORT y;
    SHORT top;
    bool falling;
};

// A grain falls on while y + speed is still less than the column top, and lands once it reaches
// it: 94 + 5 = 99 stays above 100, but 99 + 5 = 104 lands on row 99. The comparison is signed, so
// -20 + 1 = -19 is above a top of -5, while -8 + 3 = -5 has reached it and makes the top -6.
TEST_F(GrainStepTest, FallsUntilItReachesTheTopOfItsColumn) {
    const FallCase cases[] = {
        {"speed 5 stays above top 100", 5, 94, 100, true},
        {"speed 5 reaches top 100", 5, 99, 100, false},
        {"speed 1 one row above", 1, 98, 100, true},
        {"speed 1 lands from the row above", 1, 99, 100, false},
        {"above the top edge", 10, -10, 100, true},
        {"pile grew past the grain", 1, 150, 100, false},
        {"negative top", 1, -20, -5, true},
        {"negative top reached", 3, -8, -5, false},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        World(3, 480, c.speed);
        SetTops({c.top, c.top, c.top}); // equal piles: a landed grain stays
        GrainAt(0, 0) = Grain{1, c.y};
        surface.ops.clear();
        BOOL landed = Step(0, 0);
        if (c.falling) {
            EXPECT_FALSE(landed);
            EXPECT_EQ(GrainAt(0, 0).y, c.y + c.speed);
            // A falling step records nothing; plotting the grain at its new row is left to the
            // caller.
            EXPECT_TRUE(surface.ops.empty());
            EXPECT_EQ(SandWorld.ColumnTops[1], c.top);
        } else {
            EXPECT_TRUE(landed);
            EXPECT_EQ(SandWorld.ColumnTops[1], c.top - 1);
            // However far the step overshot, the grain is drawn once, directly on the pile: from
            // row 150 with top 100 it is plotted at 99.
            EXPECT_EQ(surface.ops, std::vector<DrawOp>{PlotOp(1, c.top - 1, SandColour(0))});
        }
    }
}

TEST_F(GrainStepTest, SpeedFiveGrainIsPlottedAt99ThenLandsThere) {
    World(3, 480, 5);
    SetTops({100, 100, 100});
    GrainAt(0, 0) = Grain{1, 94};
    EXPECT_FALSE(Step(0, 0));
    EXPECT_EQ(GrainAt(0, 0).y, 99);
    EXPECT_TRUE(Step(0, 0));
    EXPECT_EQ(SandWorld.ColumnTops[1], 99);
    // The list is not cleared between the two steps, so the single plot also shows that the
    // falling step drew nothing.
    EXPECT_EQ(surface.ops, std::vector<DrawOp>{PlotOp(1, 99, SandColour(0))});
}

struct SlideCase {
    const char* name;
    std::vector<SHORT> tops; // tops[x] is the landing column's top t
    WORD x;
    WORD coin;
    WORD target; // == x: the grain stays
};

// Rows count downwards, so a neighbour is lower when its top is greater than t, the landing
// column's top before the grain arrived: with t = 100, a top of 101 takes the grain and 100 does
// not. The edges are not symmetric. In column 0 either coin tries the right side, but in the last
// column coin 0 tries nothing, even beside a top of 480.
TEST_F(GrainStepTest, SlidesToTheFirstLowerNeighbourInCoinOrder) {
    const SlideCase cases[] = {
        {"coin 1 tries left first", {0, 101, 100, 150, 0}, 2, 1, 1},
        {"coin 1 left equal, right lower", {0, 100, 100, 101, 0}, 2, 1, 3},
        {"coin 0 tries right first", {0, 150, 100, 101, 0}, 2, 0, 3},
        {"coin 0 right equal, left lower", {0, 150, 100, 100, 0}, 2, 0, 1},
        {"equal piles are not lower", {0, 100, 100, 100, 0}, 2, 0, 2},
        {"equal piles, coin 1", {0, 100, 100, 100, 0}, 2, 1, 2},
        {"higher neighbours", {0, 50, 100, 99, 0}, 2, 1, 2},
        {"one lower is enough", {0, 99, 100, 101, 0}, 2, 1, 3},
        {"right edge, coin 0 never slides", {0, 0, 0, 480, 100}, 4, 0, 4},
        {"right edge, coin 1 slides left", {0, 0, 0, 101, 100}, 4, 1, 3},
        {"left edge, coin 0 slides right", {100, 101, 0, 0, 0}, 0, 0, 1},
        {"left edge, coin 1 slides right", {100, 101, 0, 0, 0}, 0, 1, 1},
        {"left edge, coin 1 never tries left", {100, 100, 0, 0, 0}, 0, 1, 0},
        // The slide test is unsigned: an overfull (negative) neighbour compares as very low.
        {"negative neighbour top counts as lower", {0, 0, 100, -5, 0}, 2, 0, 3},
        {"single column, coin 0", {100}, 0, 0, 0},
        {"single column, coin 1", {100}, 0, 1, 0},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        World(static_cast<WORD>(c.tops.size()), 480, 1);
        SetTops(c.tops);
        const SHORT t = c.tops[c.x];
        // One row above t at speed 1, the grain lands in this very step.
        GrainAt(0, 0) = Grain{static_cast<SHORT>(c.x), static_cast<SHORT>(t - 1)};
        // The coin is the first value a landing draws, so it has to be fixed just before the step.
        NextRandomIs(c.coin, 2);
        surface.ops.clear();
        ASSERT_TRUE(Step(0, 0));
        const COLORREF colour = SandColour(0);
        if (c.target != c.x) {
            // Landed, taken back, and moved to the neighbour at the same height.
            std::vector<DrawOp> expected = {PlotOp(c.x, t - 1, colour), RestoreOp(c.x, t - 1),
                                            PlotOp(c.target, t - 1, colour)};
            EXPECT_EQ(surface.ops, expected);
            // The landing raised this top to t - 1 and the slide undoes that. The neighbour's top
            // does not change either, because the grain is still falling there.
            EXPECT_EQ(SandWorld.ColumnTops[c.x], t);
            EXPECT_EQ(SandWorld.ColumnTops[c.target], c.tops[c.target]);
            EXPECT_EQ(GrainAt(0, 0).x, c.target);
            EXPECT_EQ(GrainAt(0, 0).y, t - 1);
        } else {
            // Stays in the pile; the grain is reborn just above the top edge.
            EXPECT_EQ(surface.ops, std::vector<DrawOp>{PlotOp(c.x, t - 1, colour)});
            EXPECT_EQ(SandWorld.ColumnTops[c.x], t - 1);
            // -1 is the only possible new row: a grain that landed at a row greater than 0
            // restarts at -1 - (draw % speed), and the speed is 1 here.
            EXPECT_EQ(GrainAt(0, 0).y, -1);
        }
    }
}

struct ResetCase {
    const char* name;
    WORD cy;
    SHORT top; // before the landing; the landing leaves top - 1
    bool reset;
};

// The threshold is 2 * cy / 3 in whole numbers, 320 for a height of 480 and 700 / 3 = 233 for 350,
// and the new top must be strictly less. Read as unsigned, a top of -1 becomes 65535 and asks for
// nothing.
TEST_F(GrainStepTest, LandingAboveTwoThirdsOfTheHeightAsksForAReset) {
    const ResetCase cases[] = {
        {"480: top 319 is above 320", 480, 320, true},
        {"480: top 320 is not", 480, 321, false},
        {"350: threshold 233, top 232", 350, 233, true},
        {"350: top 233 is not", 350, 234, false},
        {"low pile", 480, 479, false},
        // Unsigned: a negative top compares as a large value.
        {"top -1 is not", 480, 0, false},
        {"top -11 is not", 480, -10, false},
        {"top 0 is", 480, 1, true},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        World(3, c.cy, 1);
        SetTops({c.top, c.top, c.top});
        GrainAt(0, 0) = Grain{1, static_cast<SHORT>(c.top - 1)};
        // The flag must start clear, or a request left by an earlier case would pass for this one.
        ASSERT_FALSE(SandWorld.resetPending);
        ASSERT_TRUE(Step(0, 0));
        EXPECT_EQ(SandWorld.ColumnTops[1], c.top - 1);
        EXPECT_EQ(static_cast<bool>(SandWorld.resetPending), c.reset);
    }
}

// The landing makes the top 299, less than 320, and so asks for the reset. Coin 0 then finds 400
// on the right, lower than 300, and the slide puts the top back to 300 without withdrawing the
// request.
TEST_F(GrainStepTest, ResetRequestStandsWhenTheGrainSlidesAway) {
    World(3, 480, 1);
    SetTops({0, 300, 400});
    GrainAt(0, 0) = Grain{1, 299};
    NextRandomIs(0, 2);
    ASSERT_TRUE(Step(0, 0));
    EXPECT_EQ(GrainAt(0, 0).x, 2); // slid
    EXPECT_EQ(SandWorld.ColumnTops[1], 300);
    EXPECT_TRUE(SandWorld.resetPending);
}

} // namespace
