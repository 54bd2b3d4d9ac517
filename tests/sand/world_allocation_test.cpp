// Allocating and releasing the world: buffers, failures of single buffers, the snapshot hooks.
#include "tests/sand/sand_fixture.h"

namespace {

class WorldAllocationTest : public SandTest {};

// The hooks take no argument, so their counts live at namespace scope, and a test that reads them
// must set both to zero first.
int clearCalls = 0;
int releaseCalls = 0;
void CountClear() {
    ++clearCalls;
}
void CountRelease() {
    ++releaseCalls;
}

TEST_F(WorldAllocationTest, FreshWorldHasEmptyColumnsAndSourcesOnTheScreen) {
    Configure({3, 0, 25, 1}, 4);
    ASSERT_TRUE(MakeWorld(37, 50));
    EXPECT_EQ(SandWorld.cx, 37);
    EXPECT_EQ(SandWorld.cy, 50);
    EXPECT_EQ(SandWorld.ticksSinceScatter, 0);
    EXPECT_FALSE(SandWorld.resetPending);
    for (WORD x = 0; x < 37; ++x)
        EXPECT_EQ(SandWorld.ColumnTops[x], 50);
    // One unit of density stands for one source and 100 grains: 3 gives 300 grains and 25 gives
    // 2500, while 0 allocates neither buffer.
    const WORD counts[] = {300, 0, 2500, 100};
    for (int s = 0; s < SAND_COUNT; ++s) {
        const SandStream& st = SandWorld.streams[s];
        EXPECT_EQ(st.grainCount, counts[s]);
        EXPECT_EQ(st.grains == nullptr, counts[s] == 0);
        EXPECT_EQ(st.sources == nullptr, counts[s] == 0);
        // A sand of density 0 has no sources buffer, so the null check has to come before the
        // index is used.
        for (WORD j = 0; st.sources && j < SaverSettings.density[s]; ++j)
            EXPECT_LT(st.sources[j], 37);
        for (WORD i = 0; i < st.grainCount; ++i)
            EXPECT_EQ(st.grains[i].x | st.grains[i].y, 0) << "zero-filled";
    }
    // Three sands with two buffers each, and the column tops.
    EXPECT_EQ(platform::LiveGlobalBlocks(), 7u);
}

TEST_F(WorldAllocationTest, AllDensitiesZeroStillAllocates) {
    Configure({0, 0, 0, 0}, 1);
    ASSERT_TRUE(MakeWorld(640, 480));
    EXPECT_EQ(platform::CallCount("GlobalAlloc"), 1u); // only the column tops
    PlaceInitialGrains();
    RecordingSurface surface;
    int tests = 0;
    // Counts its calls through the context pointer and reports no input, so it could not be what
    // cuts a tick short.
    auto countTests = [](LPVOID n) -> BOOL {
        ++*static_cast<int*>(n);
        return FALSE;
    };
    for (int k = 0; k < 3; ++k)
        AdvanceSandWorld(surface, countTests, &tests);
    EXPECT_TRUE(surface.ops.empty());
    EXPECT_EQ(tests, 0); // no grain index, so no input test either
}

// Each failed attempt is released before the next one, so the final count of zero also covers
// whatever a failed allocation had taken by then.
TEST_F(WorldAllocationTest, AScreenOfNoSizeMeansNoWorld) {
    Configure({1, 0, 0, 0}, 1);
    EXPECT_FALSE(MakeWorld(0, 480));
    ReleaseSandWorld();
    EXPECT_FALSE(MakeWorld(640, 0));
    ReleaseSandWorld();
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0u);
}

// Densities {2, 0, 1, 3}: calls 1-2 are sand 0's sources and grains, 3-4 sand 2's, 5-6 sand
// 3's, 7 the column tops.
struct FailCase {
    const char* name;
    // Counted from 1 over the GlobalAlloc calls of this case. A number above 7, such as 99, makes
    // nothing fail.
    unsigned failingCall;
    bool worldRuns;
    std::vector<int> presentSands; // sands with grains after allocation
    std::vector<int> drifting;     // sands with sources
};

TEST_F(WorldAllocationTest, OneFailingBufferCostsOnlyWhatItMust) {
    const FailCase cases[] = {
        {"column tops", 7, false, {0, 2, 3}, {0, 2, 3}},
        {"sand 0 grains", 2, true, {2, 3}, {0, 2, 3}},
        {"sand 3 grains", 6, true, {0, 2}, {0, 2, 3}},
        // Grains without sources: the sand is left out altogether.
        {"sand 0 sources", 1, true, {2, 3}, {2, 3}},
        {"sand 2 sources", 3, true, {0, 3}, {0, 3}},
        {"nothing fails", 99, true, {0, 2, 3}, {0, 2, 3}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh also resets the fault settings and the call count, so it must run before the
        // failure is armed and before the calls are counted.
        Fresh();
        Configure({2, 0, 1, 3}, 1);
        platform::FailNthCall("GlobalAlloc", c.failingCall);
        EXPECT_EQ(static_cast<bool>(MakeWorld(300, 200)), c.worldRuns);
        // Three sands with two buffers each, plus the column tops. The count stays 7 in the
        // failing cases too, because the remaining buffers are still asked for after one fails.
        EXPECT_EQ(platform::CallCount("GlobalAlloc"), 7u);
        for (int s = 0; s < SAND_COUNT; ++s) {
            const bool present =
                std::find(c.presentSands.begin(), c.presentSands.end(), s) != c.presentSands.end();
            const bool drifts =
                std::find(c.drifting.begin(), c.drifting.end(), s) != c.drifting.end();
            // Grains and sources are checked apart because they can differ: when call 2 fails,
            // sand 0 keeps its sources but has no grains, and when call 1 fails it ends up with
            // neither.
            EXPECT_EQ(SandWorld.streams[s].grains != nullptr, present) << "sand " << s;
            EXPECT_EQ(SandWorld.streams[s].sources != nullptr, drifts) << "sand " << s;
        }
        // Without column tops the allocation reports failure but the sands keep their buffers, so
        // the caller still has to release the world to get them back.
        if (!c.worldRuns) {
            ReleaseSandWorld();
            EXPECT_EQ(platform::LiveGlobalBlocks(), 0u);
            continue;
        }
        // Absent sands are neither placed nor stepped: only present sands' colours appear.
        PlaceInitialGrains();
        RecordingSurface surface;
        for (int k = 0; k < 20; ++k)
            AdvanceSandWorld(surface, nullptr, nullptr);
        std::set<COLORREF> colours;
        for (const DrawOp& op : surface.ops)
            if (op.kind == DrawOp::Plot)
                colours.insert(op.colour);
        std::set<COLORREF> expected;
        for (int s : c.presentSands)
            expected.insert(SandColour(s));
        EXPECT_EQ(colours, expected);
        ReleaseSandWorld();
        EXPECT_EQ(platform::LiveGlobalBlocks(), 0u);
    }
}

TEST_F(WorldAllocationTest, ReleaseFreesEverythingOnceAndCallsTheSnapshotHook) {
    clearCalls = releaseCalls = 0;
    Configure({5, 5, 5, 5}, 3);
    ASSERT_TRUE(MakeWorld(100, 100, 1, CountClear, CountRelease));
    EXPECT_EQ(clearCalls, 1);
    EXPECT_EQ(releaseCalls, 0);
    PlaceInitialGrains();
    // Four sands with two buffers each, and the column tops.
    EXPECT_EQ(platform::LiveGlobalBlocks(), 9u);
    ReleaseSandWorld();
    EXPECT_EQ(platform::LiveGlobalBlocks(), 0u);
    EXPECT_EQ(releaseCalls, 1);
    for (const SandStream& st : SandWorld.streams) {
        EXPECT_EQ(st.grains, nullptr);
        EXPECT_EQ(st.sources, nullptr);
        EXPECT_EQ(st.grainsBlock, 0);
        EXPECT_EQ(st.sourcesBlock, 0);
    }
    EXPECT_EQ(SandWorld.ColumnTops, nullptr);
    // A second release finds nothing to free; blocks allocated since are left alone.
    HGLOBAL other = GlobalAlloc(GHND, 16);
    ReleaseSandWorld();
    // Still 16 bytes, so the second release did not free a block through a handle left over from
    // the first.
    EXPECT_EQ(GlobalSize(other), 16u);
    // The release hook runs on each call, even when there are no buffers left to free, so a hook
    // must cope with being called again.
    EXPECT_EQ(releaseCalls, 2);
    // A released world does not tick.
    RecordingSurface surface;
    AdvanceSandWorld(surface, nullptr, nullptr);
    EXPECT_TRUE(surface.ops.empty());
}

// The world keeps plain pointers into movable global blocks, and these hold only while the blocks
// are locked. The low byte of GlobalFlags is the lock count, and 1 means locked once and not yet
// unlocked.
TEST_F(WorldAllocationTest, BuffersStayLockedForTheRun) {
    Configure({1, 0, 0, 0}, 1);
    ASSERT_TRUE(MakeWorld(10, 10));
    EXPECT_EQ(GlobalFlags(SandWorld.columnTopsBlock) & GMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(GlobalFlags(SandWorld.streams[0].grainsBlock) & GMEM_LOCKCOUNT, 1u);
    // Density 1 gives 100 grains of 4 bytes and one 2-byte source, and ten columns take 2 bytes
    // each, 20 in all.
    EXPECT_EQ(GlobalSize(SandWorld.streams[0].grainsBlock), 100u * 4);
    EXPECT_EQ(GlobalSize(SandWorld.streams[0].sourcesBlock), 2u);
    EXPECT_EQ(GlobalSize(SandWorld.columnTopsBlock), 20u);
}

} // namespace
