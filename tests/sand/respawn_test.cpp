// Where a reborn grain starts: its new row, its column by pattern, the range fix, and the
// order in which the random values are drawn.
#include "tests/sand/sand_fixture.h"

#include <set>

namespace {

// The values the generator will produce from a given state, without disturbing it.
class Upcoming {
  public:
    explicit Upcoming(DWORD state) : state_(state) {}
    WORD Next() {
        // The generator keeps its state in a global, so the private state is swapped in for one
        // draw and the real one is put back afterwards.
        const DWORD saved = SaverRandomState;
        SaverRandomState = state_;
        const WORD v = SaverRandom();
        state_ = SaverRandomState;
        SaverRandomState = saved;
        return v;
    }
    // After as many draws as the code under test makes, this must equal SaverRandomState.
    DWORD State() const { return state_; }

  private:
    DWORD state_;
};

class RespawnTest : public SandTest {
  protected:
    // With density 1 there is just one source, so whichever index is drawn, the grain starts from
    // the column given here. It can be set only after MakeWorld has created the sources.
    void World(WORD cx, WORD cy, WORD speed, WORD style, WORD source) {
        Configure({1, 0, 0, 0}, speed, style);
        ASSERT_TRUE(MakeWorld(cx, cy));
        SandWorld.streams[0].sources[0] = source;
    }
};

struct RowCase {
    const char* name;
    SHORT y;
    WORD speed;
    SHORT lo;
    SHORT hi;
};

// The row the grain had decides the range: greater than 0 gives -speed to -1, anything else gives
// 0 to cy - 1. That is why a grain that landed at -4 is treated like a first placement.
TEST_F(RespawnTest, NewRowIsAboveTheTopEdgeOrAnywhereInTheAir) {
    const WORD cy = 20;
    const RowCase cases[] = {
        {"y 1, speed 1", 1, 1, -1, -1},
        {"y 1, speed 10", 1, 10, -10, -1},
        {"landed low, speed 3", 300, 3, -3, -1},
        {"y 0: first placement", 0, 5, 0, cy - 1},
        {"landed above the field", -4, 5, 0, cy - 1},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        World(50, cy, c.speed, Random, 0);
        std::set<SHORT> seen;
        for (int k = 0; k < 400; ++k) {
            // RespawnGrain overwrites the row that it chooses by, so the row is set again in each
            // round.
            GrainAt(0, 0) = Grain{7, c.y};
            RespawnGrain(0, 0);
            seen.insert(GrainAt(0, 0).y);
        }
        // Smallest, largest and number of different rows together show that the range has no gaps
        // and nothing lies outside it.
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)); // every row is used
    }
}

struct PatternCase {
    const char* name;
    WORD style;
    std::set<int> offsets; // x - source that must occur, and nothing else
};

std::set<int> Range(int lo, int hi, int step = 1) {
    std::set<int> r;
    for (int v = lo; v <= hi; v += step)
        r.insert(v);
    return r;
}

TEST_F(RespawnTest, SourcePatternsStartGrainsWhereTheirRuleSays) {
    const PatternCase cases[] = {
        {"Bands: source plus 0..29", Bands, Range(0, 29)},
        {"Streams: source plus 0..2", Streams, Range(0, 2)},
        // Walk offsets have the parity of the step count; the far ends are too rare to
        // insist on, so only the inner even offsets must all occur.
        {"Narrow: even walk of 30", NarrowSources, Range(-30, 30, 2)},
        {"Wide: even walk of 50", WideSources, Range(-50, 50, 2)},
    };
    // In the middle of 600 columns, even a walk of 50 stays between 250 and 350, so the range fix
    // does not blur the offsets.
    const WORD b = 300;
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        World(600, 100, 1, c.style, b);
        std::set<int> seen;
        for (int k = 0; k < 3000; ++k) {
            GrainAt(0, 0) = Grain{0, 0};
            RespawnGrain(0, 0);
            seen.insert(GrainAt(0, 0).x - b);
        }
        // Two checks in opposite directions: nothing outside the rule may occur, and then what the
        // rule allows must occur.
        for (int v : seen)
            EXPECT_TRUE(c.offsets.count(v)) << "offset " << v;
        // 100 covers every Bands and Streams offset, so all of those must be seen; for the walks
        // only offsets from -12 to 12 are demanded.
        const int spread = c.style == Bands || c.style == Streams ? 100 : 12;
        for (int v : c.offsets) {
            if (v >= -spread && v <= spread) {
                EXPECT_TRUE(seen.count(v)) << "offset " << v << " never drawn";
            }
        }
    }
}

TEST_F(RespawnTest, RandomPatternUsesEveryColumn) {
    World(40, 100, 1, Random, 0);
    std::set<SHORT> seen;
    for (int k = 0; k < 2000; ++k) {
        GrainAt(0, 0) = Grain{0, 0};
        RespawnGrain(0, 0);
        seen.insert(GrainAt(0, 0).x);
    }
    // 40 different values with 0 and 39 as the extremes leave no column out, the two edge columns
    // included.
    EXPECT_EQ(seen.size(), 40u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 39);
}

// The draws, in order: row, source index, offset (or walk steps), then the range fix.
struct ExpectedStart {
    SHORT x;
    SHORT y;
    DWORD state;
    bool fixed;
};

// Works on its own copy of the generator state and assumes the grain was at row 0, so the row is
// drawn from the whole height.
ExpectedStart ModelBands(Upcoming u, WORD cx, WORD cy, WORD b) {
    ExpectedStart e{};
    e.y = static_cast<SHORT>(u.Next() % cy);
    (void)(u.Next() % 1); // the source index: density 1 gives source 0
    int x = b + u.Next() % 30;
    // Offsets are not negative, so only the right edge can be passed.
    e.fixed = x >= cx;
    if (e.fixed)
        x = u.Next() % cx;
    e.x = static_cast<SHORT>(x);
    e.state = u.State();
    return e;
}

// Same order as for bands, but the offset takes one draw for each step, and a walk can leave the
// field on the left as well.
ExpectedStart ModelWalk(Upcoming u, WORD cx, WORD cy, WORD b, int steps) {
    ExpectedStart e{};
    e.y = static_cast<SHORT>(u.Next() % cy);
    (void)u.Next();
    int x = b;
    for (int k = 0; k < steps; ++k)
        x += (u.Next() % 2 == 1) ? -1 : 1;
    e.fixed = x < 0 || x >= cx;
    if (e.fixed)
        x = u.Next() % cx;
    e.x = static_cast<SHORT>(x);
    e.state = u.State();
    return e;
}

TEST_F(RespawnTest, BandsPastTheRightEdgeStartInARandomColumn) {
    // The source is column 190: offsets 0 to 9 stay inside, while 10 gives 200, the first column
    // outside, and is drawn again.
    const WORD cx = 200, cy = 100, b = cx - 10;
    World(cx, cy, 1, Bands, b);
    int fixedCount = 0, keptCount = 0;
    for (WORD seed = 1; seed <= 300; ++seed) {
        SeedSaverRandom(seed);
        // The prediction has to be made before RespawnGrain moves the generator on.
        const ExpectedStart e = ModelBands(Upcoming(SaverRandomState), cx, cy, b);
        GrainAt(0, 0) = Grain{0, 0};
        RespawnGrain(0, 0);
        ASSERT_EQ(GrainAt(0, 0).x, e.x) << "seed " << seed;
        ASSERT_EQ(GrainAt(0, 0).y, e.y) << "seed " << seed;
        // Equal states mean that the same number of values was drawn: the replacement column costs
        // a draw only when it is needed.
        ASSERT_EQ(SaverRandomState, e.state) << "seed " << seed;
        ASSERT_LT(GrainAt(0, 0).x, cx);
        (e.fixed ? fixedCount : keptCount)++;
    }
    // Both outcomes must turn up among the seeds, or one branch would go untested.
    EXPECT_GT(fixedCount, 0);
    EXPECT_GT(keptCount, 0);
}

TEST_F(RespawnTest, WalksLeftOfColumnZeroStartInARandomColumn) {
    // From column 4, an even walk of -4 still ends in column 0, while -6 ends at -2 and needs a
    // new column.
    const WORD cx = 200, cy = 100, b = 4;
    World(cx, cy, 1, NarrowSources, b);
    int fixedCount = 0, keptCount = 0;
    for (WORD seed = 1; seed <= 300; ++seed) {
        SeedSaverRandom(seed);
        const ExpectedStart e = ModelWalk(Upcoming(SaverRandomState), cx, cy, b, 30);
        GrainAt(0, 0) = Grain{0, 0};
        RespawnGrain(0, 0);
        ASSERT_EQ(GrainAt(0, 0).x, e.x) << "seed " << seed;
        ASSERT_EQ(SaverRandomState, e.state) << "seed " << seed;
        ASSERT_GE(GrainAt(0, 0).x, 0);
        (e.fixed ? fixedCount : keptCount)++;
    }
    EXPECT_GT(fixedCount, 0);
    EXPECT_GT(keptCount, 0);
}

// A walk makes one draw for each step, so with none the generator state must stay as it was.
TEST_F(RespawnTest, WalkOfNoStepsReturnsItsBaseWithoutADraw) {
    SeedSaverRandom(77);
    const DWORD state = SaverRandomState;
    EXPECT_EQ(RandomWalkOffset(123, 0), 123);
    EXPECT_EQ(RandomWalkOffset(-5, 0), -5);
    EXPECT_EQ(SaverRandomState, state);
}

TEST_F(RespawnTest, WalkStepsDownOnOddDrawsAndWraps) {
    for (WORD seed = 1; seed <= 50; ++seed) {
        SeedSaverRandom(seed);
        Upcoming u(SaverRandomState);
        // Held as an int so that the sum itself cannot overflow; the cast in the check does the
        // wrapping. A net +1 gives 32768, which becomes -32768.
        int expected = 32767;
        for (int k = 0; k < 7; ++k)
            expected += (u.Next() % 2 == 1) ? -1 : 1;
        // 16-bit sum: past 32767 it wraps to the negative end.
        EXPECT_EQ(RandomWalkOffset(32767, 7), static_cast<SHORT>(expected)) << "seed " << seed;
        EXPECT_EQ(SaverRandomState, u.State());
    }
}

} // namespace
