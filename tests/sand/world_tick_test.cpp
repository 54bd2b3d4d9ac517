// One tick of the world: source drift, the scatter clock, the input test, the order of the
// grains, the pending reset.
#include "tests/sand/sand_fixture.h"

namespace {

class WorldTickTest : public SandTest {
  protected:
    // Each test gets a fresh fixture and so an empty list. Within a test the operations pile up
    // over the ticks until they are cleared.
    RecordingSurface surface;
};

struct DriftCase {
    WORD cx;
    WORD start;
    // Step wanted from the generator: -1, 0 or 1.
    int d;
    WORD expected;
};

TEST_F(WorldTickTest, SourcesDriftByOneButNeverLeaveTheScreen) {
    const DriftCase cases[] = {
        {10, 0, -1, 0}, {10, 0, 0, 0}, {10, 0, 1, 1}, {10, 9, 1, 9}, {10, 9, -1, 8},
        {10, 5, -1, 4}, {10, 5, 1, 6}, {1, 0, 1, 0},  {1, 0, -1, 0},
    };
    for (const DriftCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cx " << c.cx << " from " << c.start << " by " << c.d);
        Fresh();
        Configure({1, 0, 0, 0}, 1);
        ASSERT_TRUE(MakeWorld(c.cx, 400));
        // Set after the world is made, because allocation picks the source at random.
        SandWorld.streams[0].sources[0] = c.start;
        // The step is the draw modulo 3, less 1, so remainder 0 moves left and 2 moves right. A
        // step off the screen is dropped: from column 9 of 10 a step of 1 stays at 9, and on a
        // screen one column wide the source stays at 0.
        NextRandomIs(static_cast<WORD>(c.d + 1), 3); // the tick's first draw is this drift
        AdvanceSandWorld(surface, nullptr, nullptr);
        EXPECT_EQ(SandWorld.streams[0].sources[0], c.expected);
    }
}

// Three columns keep the sources close to an edge throughout, and 1500 ticks include two scatters,
// at ticks 501 and 1002, so both ways of moving a source are held to the range.
TEST_F(WorldTickTest, SourcesStayInRangeOverManyTicks) {
    Configure({25, 0, 0, 25}, 10);
    ASSERT_TRUE(MakeWorld(3, 40));
    PlaceInitialGrains();
    std::set<WORD> seen;
    for (int k = 0; k < 1500; ++k) {
        AdvanceSandWorld(surface, nullptr, nullptr);
        surface.ops.clear();
        for (int s : {0, 3})
            for (WORD j = 0; j < 25; ++j) {
                ASSERT_LT(SandWorld.streams[s].sources[j], 3);
                seen.insert(SandWorld.streams[s].sources[j]);
            }
    }
    EXPECT_EQ(seen.size(), 3u); // both edges are reached
}

TEST_F(WorldTickTest, ScatterComesOnEvery501stTick) {
    // Two sources and no grains (the grains buffer fails): each tick draws one value per
    // source for the drift, and a scatter draws one more per source.
    Configure({2, 0, 0, 0}, 1);
    // The second call is for sand 0's grains, after its sources.
    platform::FailNthCall("GlobalAlloc", 2);
    ASSERT_TRUE(MakeWorld(640, 480));
    std::vector<int> scatterTicks;
    for (int tick = 1; tick <= 1600; ++tick) {
        const WORD before = SandWorld.ticksSinceScatter;
        const DWORD state = SaverRandomState;
        AdvanceSandWorld(surface, nullptr, nullptr);
        // DrawsBetween puts the generator back as it was, so counting does not change the run.
        const unsigned draws = DrawsBetween(state, SaverRandomState);
        // The clock reads 0 before tick 1 and so 500 before tick 501. That tick scatters and sets
        // it back to 0, which makes the period 501 ticks. Its 4 draws are two for the drift and
        // two for the scatter.
        if (before == 500) {
            EXPECT_EQ(SandWorld.ticksSinceScatter, 0);
            EXPECT_EQ(draws, 4u);
            scatterTicks.push_back(tick);
        } else {
            ASSERT_EQ(SandWorld.ticksSinceScatter, before + 1) << "tick " << tick;
            ASSERT_EQ(draws, 2u) << "tick " << tick;
        }
    }
    EXPECT_EQ(scatterTicks, (std::vector<int>{501, 1002, 1503}));
    EXPECT_TRUE(surface.ops.empty());
}

struct InputCase {
    const char* name;
    int inputOnCall; // 0: never
    // Grains with an index below this have stepped by the time the tick ends, in each sand.
    int movedIndices;
    int testCalls;
};

struct InputScript {
    int calls = 0;
    int inputOnCall = 0;
};

// Once input has arrived it stays reported on later calls, as a message does while it waits in the
// queue.
BOOL ScriptedInput(LPVOID p) {
    InputScript* script = static_cast<InputScript*>(p);
    ++script->calls;
    return script->inputOnCall != 0 && script->calls >= script->inputOnCall;
}

// The test runs before indices 0, 5, 10 and so on, so call n comes at index 5 * (n - 1): call 3 at
// 10 and call 500 at 2495. Indices below that have stepped, the rest have not. With 2500 indices
// and no input there are 500 calls.
TEST_F(WorldTickTest, WaitingInputEndsTheTickBeforeTheNextFifthIndex) {
    const InputCase cases[] = {
        {"input before the first grain", 1, 0, 1},
        {"input seen at index 5", 2, 5, 2},
        {"input arriving while index 7 steps is seen at 10", 3, 10, 3},
        {"input seen at index 2495", 500, 2495, 500},
        {"no input", 0, 2500, 500},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Configure({1, 0, 0, 25}, 1);
        ASSERT_TRUE(MakeWorld(500, 30000)); // tall: no grain lands in this tick
        PlaceInitialGrains();
        // Indexed by sand number; the entries for sands 1 and 2 stay empty.
        std::vector<Grain> before[4];
        for (int s : {0, 3})
            before[s].assign(SandWorld.streams[s].grains,
                             SandWorld.streams[s].grains + SandWorld.streams[s].grainCount);
        const WORD ticks = SandWorld.ticksSinceScatter;
        const DWORD state = SaverRandomState;
        InputScript script{0, c.inputOnCall};
        AdvanceSandWorld(surface, ScriptedInput, &script);
        EXPECT_EQ(script.calls, c.testCalls);
        // Drift and the scatter clock happen whatever the input.
        EXPECT_EQ(SandWorld.ticksSinceScatter, ticks + 1);
        // One drift draw for each of the 1 + 25 sources is the least a tick uses, even one that
        // ends before the first grain.
        EXPECT_GE(DrawsBetween(state, SaverRandomState), 26u);
        for (int s : {0, 3})
            for (int i = 0; i < SandWorld.streams[s].grainCount; ++i) {
                const Grain& g = SandWorld.streams[s].grains[i];
                const bool moved = g.x != before[s][i].x || g.y != before[s][i].y;
                ASSERT_EQ(moved, i < c.movedIndices) << "sand " << s << " grain " << i;
            }
    }
}

TEST_F(WorldTickTest, GrainsStepIndexByIndexAcrossTheSands) {
    Configure({1, 0, 0, 25}, 2);
    ASSERT_TRUE(MakeWorld(500, 30000));
    PlaceInitialGrains();
    AdvanceSandWorld(surface, nullptr, nullptr);
    // Which sand drew, with repeats of one sand (a landing draws more than once) merged.
    std::vector<int> runs;
    for (const DrawOp& op : surface.ops) {
        if (op.kind != DrawOp::Plot)
            continue;
        // Any colour other than sand 0's is taken for sand 3 here, and the assertion after it
        // rejects a colour that belongs to neither.
        const int s = op.colour == SandColour(0) ? 0 : 3;
        ASSERT_TRUE(op.colour == SandColour(s));
        if (runs.empty() || runs.back() != s)
            runs.push_back(s);
    }
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i) {
        expected.push_back(0);
        expected.push_back(3);
    }
    ASSERT_EQ(runs, expected); // indices 100..2499 are sand 3 alone, merged into the last run
    int sand3Plots = 0;
    for (const DrawOp& op : surface.ops)
        sand3Plots += op.kind == DrawOp::Plot && op.colour == SandColour(3);
    // Each of sand 3's 2500 grains draws at least once. The merged runs cannot show this, because
    // a grain skipped after index 99 would leave them unchanged.
    EXPECT_GE(sand3Plots, 2500);
}

TEST_F(WorldTickTest, FallingGrainIsErasedButAGrainInsideThePileIsNot) {
    Configure({1, 0, 0, 0}, 1);
    ASSERT_TRUE(MakeWorld(1000, 30000));
    PlaceInitialGrains();
    // The columns on both sides of 2 and 20 get the same top, so those two grains land among level
    // neighbours. Column 11 needs none, as its grain is still falling.
    SandWorld.ColumnTops[1] = SandWorld.ColumnTops[2] = SandWorld.ColumnTops[3] = 100;
    SandWorld.ColumnTops[11] = 100;
    SandWorld.ColumnTops[19] = SandWorld.ColumnTops[20] = SandWorld.ColumnTops[21] = 100;
    // Rows count downwards, so row 150 lies below the top at 100, inside the pile. Restoring that
    // pixel would punch a hole of background into the sand.
    GrainAt(0, 0) = Grain{2, 150}; // the pile grew past it
    GrainAt(0, 1) = Grain{11, 50};
    GrainAt(0, 2) = Grain{20, 100}; // exactly at its column's top
    AdvanceSandWorld(surface, nullptr, nullptr);
    const COLORREF c = SandColour(0);
    ASSERT_GE(surface.ops.size(), 4u);
    EXPECT_EQ(surface.ops[0], PlotOp(2, 99, c)); // landed on the pile, nothing erased
    EXPECT_EQ(SandWorld.ColumnTops[2], 99);
    // A grain in the air is erased at its old row before it is drawn one row further down, at
    // speed 1.
    EXPECT_EQ(surface.ops[1], RestoreOp(11, 50));
    EXPECT_EQ(surface.ops[2], PlotOp(11, 51, c));
    // Row 100 already belongs to the pile, so this grain too is drawn at 99 with no restore before
    // it.
    EXPECT_EQ(surface.ops[3], PlotOp(20, 99, c));
}

TEST_F(WorldTickTest, PendingResetRestoresTheFieldAndKeepsFallingGrains) {
    Configure({2, 0, 0, 0}, 3);
    ASSERT_TRUE(MakeWorld(400, 30000));
    PlaceInitialGrains();
    std::vector<Grain> before(SandWorld.streams[0].grains, SandWorld.streams[0].grains + 200);
    // Raises every seventh column, so the check below can tell tops that were really reset to
    // 30000 from tops that were never touched.
    for (WORD x = 0; x < 400; x += 7)
        SandWorld.ColumnTops[x] = 29000;
    SandWorld.resetPending = TRUE;
    const WORD sources[] = {SandWorld.streams[0].sources[0], SandWorld.streams[0].sources[1]};
    const DWORD state = SaverRandomState;
    AdvanceSandWorld(surface, nullptr, nullptr);
    ASSERT_FALSE(surface.ops.empty());
    EXPECT_EQ(surface.ops[0], FieldOp());
    EXPECT_EQ(std::count(surface.ops.begin(), surface.ops.end(), FieldOp()), 1);
    EXPECT_FALSE(SandWorld.resetPending);
    for (WORD x = 0; x < 400; ++x)
        ASSERT_EQ(SandWorld.ColumnTops[x], 30000);
    // The reset comes before the grains step, so they fall the full 3 rows of their speed through
    // an empty field, whatever the old tops were.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(GrainAt(0, i).x, before[i].x);
        ASSERT_EQ(GrainAt(0, i).y, before[i].y + 3);
    }
    // Only the drift drew: the sources were not scattered.
    EXPECT_EQ(DrawsBetween(state, SaverRandomState), 2u);
    // A drift moves a source by at most one column, while a scatter could have put it anywhere.
    for (int j = 0; j < 2; ++j)
        EXPECT_LE(std::abs(SandWorld.streams[0].sources[j] - sources[j]), 1);
}

TEST_F(WorldTickTest, ResetAskedInOneTickHappensAtTheStartOfTheNext) {
    Configure({25, 0, 0, 0}, 10);
    // A screen of 4 by 30 pixels with 2500 grains fills within a few ticks, so a reset is soon
    // asked for.
    ASSERT_TRUE(MakeWorld(4, 30));
    PlaceInitialGrains();
    int tick = 0;
    // The limit of 200 ticks ends the loop if no reset is asked for. Clearing before each tick
    // means the count covers that tick alone, including the one that asks for the reset but must
    // not carry it out.
    for (; tick < 200 && !SandWorld.resetPending; ++tick) {
        surface.ops.clear();
        AdvanceSandWorld(surface, nullptr, nullptr);
        ASSERT_EQ(std::count(surface.ops.begin(), surface.ops.end(), FieldOp()), 0);
    }
    ASSERT_TRUE(SandWorld.resetPending) << "no pile grew past the threshold";
    // Empties the list, so that its first entry is the first thing the next tick draws.
    surface.ops.clear();
    AdvanceSandWorld(surface, nullptr, nullptr);
    ASSERT_FALSE(surface.ops.empty());
    EXPECT_EQ(surface.ops[0], FieldOp());
}

} // namespace
