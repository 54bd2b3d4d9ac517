// Placing the grains, scattering the sources and advancing the world by one tick.
#include "sand/grain_step.h"
#include "sand/pixel_writers.h"
#include "sand/sand_world.h"
#include "sand/saver_random.h"
#include "sand/word_math.h"

#include <win16.h>

// The input test runs before every this many grain indices.
static const WORD InputTestInterval = 5;
// Ticks counted before the sources are scattered anew (the scatter comes on the next one).
static const WORD TicksBetweenScatters = 500;

// Sands of density 0 have grainCount 0 and so never count.
static WORD LargestGrainCount() {
    WORD n = 0;
    for (const SandStream& st : SandWorld.streams)
        if (AboveUnsigned(st.grainCount, n))
            n = st.grainCount;
    return n;
}

void ScatterSources(void) {
    for (WORD s = 0; s < SAND_COUNT; ++s) {
        WORD FAR* sources = SandWorld.streams[s].sources;
        if (sources == nullptr)
            continue;
        for (WORD j = 0; j < SaverSettings.density[s]; ++j)
            sources[j] = static_cast<WORD>(SaverRandom() % SandWorld.cx);
    }
}

void PlaceInitialGrains(void) {
    const WORD n = LargestGrainCount();
    for (WORD i = 0; i < n; ++i)
        for (WORD s = 0; s < SAND_COUNT; ++s) {
            const SandStream& st = SandWorld.streams[s];
            if (BelowUnsigned(i, st.grainCount) && st.grains != nullptr)
                RespawnGrain(s, i);
        }
}

static void RestoreResetField(DrawingSurface& surface) {
    surface.RestoreField();
    for (WORD x = 0; x < SandWorld.cx; ++x)
        SandWorld.ColumnTops[x] = AsSigned(SandWorld.cy);
    SandWorld.resetPending = FALSE;
}

// Each source moves by -1, 0 or +1; a move that would leave 0..cx-1 (as an unsigned value) is
// refused.
static void DriftSources() {
    for (WORD s = 0; s < SAND_COUNT; ++s) {
        WORD FAR* sources = SandWorld.streams[s].sources;
        if (sources == nullptr)
            continue;
        for (WORD j = 0; j < SaverSettings.density[s]; ++j) {
            const SHORT d = AsSigned(static_cast<WORD>(SaverRandom() % 3)) - 1;
            const WORD moved = AddWord(sources[j], AsUnsigned(d));
            if (BelowUnsigned(moved, SandWorld.cx))
                sources[j] = moved;
        }
    }
}

static void RunScatterClock() {
    if (!BelowUnsigned(SandWorld.ticksSinceScatter, TicksBetweenScatters)) {
        ScatterSources();
        SandWorld.ticksSinceScatter = 0;
    } else {
        SandWorld.ticksSinceScatter = AddWord(SandWorld.ticksSinceScatter, 1);
    }
}

// How many grain indices ahead the loop asks the cache for the pixels a grain will plot.
static const WORD PrefetchDistance = 16;

// What the grain loop needs of one sand that takes part, read once per tick: nothing of it
// changes while the grains move.
struct SandLane {
    Grain FAR* grains;
    WORD count;
    WORD sand;
    SHORT speed;
    COLORREF colour;
};

// The sands that take part, in sand order: those with grains.
static int CollectLanes(SandLane* lanes) {
    int n = 0;
    for (WORD s = 0; s < SAND_COUNT; ++s) {
        const SandStream& st = SandWorld.streams[s];
        if (st.grains == nullptr || st.grainCount == 0)
            continue;
        lanes[n++] = SandLane{st.grains, st.grainCount, s, AsSigned(SaverSettings.speed[s]),
                              SaverSettings.color[s]};
    }
    return n;
}

// Only a hint to the cache: nothing on the field or in the world changes.
template <class Writer>
static inline void PrefetchAhead(Writer& writer, const SandLane* lanes, int laneCount, DWORD i) {
    for (int l = 0; l < laneCount; ++l)
        if (i < lanes[l].count) {
            const Grain& g = lanes[l].grains[i];
            writer.Prefetch(g.x, AddShort(g.y, lanes[l].speed));
        }
}

// For each grain index, each sand in turn: erase the grain's dot unless it is already part of
// the pile, step it, and plot it where it fell unless it landed (the landing drew what
// changed). The input test comes before every fifth index.
template <class Writer>
static void StepAllGrains(Writer& writer, SandInputTest inputTest, LPVOID context) {
    SandLane lanes[SAND_COUNT];
    const int laneCount = CollectLanes(lanes);
    const SHORT FAR* tops = SandWorld.ColumnTops;
    const WORD n = LargestGrainCount();
    WORD untilTest = 0;
    for (WORD i = 0; BelowUnsigned(i, n); i = AddWord(i, 1)) {
        if (untilTest == 0) {
            if (inputTest != nullptr && inputTest(context))
                return; // input waits: the rest of the grains keep their places
            untilTest = InputTestInterval;
        }
        --untilTest;
        PrefetchAhead(writer, lanes, laneCount, static_cast<DWORD>(i) + PrefetchDistance);
        for (int l = 0; l < laneCount; ++l) {
            const SandLane& lane = lanes[l];
            if (!BelowUnsigned(i, lane.count))
                continue;
            Grain& g = lane.grains[i];
            // Erasing draws only pixels, so the column's top read here is the one the step
            // compares with.
            const SHORT t = tops[AsUnsigned(g.x)];
            if (BelowSigned(g.y, t))
                writer.Restore(g.x, g.y);
            if (!StepGrain(writer, lane.sand, i, g, lane.speed, t))
                writer.Plot(g.x, g.y, lane.colour);
        }
    }
}

void AdvanceSandWorld(DrawingSurface& surface, SandInputTest inputTest, LPVOID context) {
    if (SandWorld.ColumnTops == nullptr)
        return; // not allocated, or already released
    if (SandWorld.resetPending)
        RestoreResetField(surface);
    DriftSources();
    RunScatterClock();
    SandPixelBuffer buffer;
    if (surface.GetPixelBuffer(&buffer)) {
        BufferWriter writer(buffer);
        StepAllGrains(writer, inputTest, context);
    } else {
        SurfaceWriter writer(surface);
        StepAllGrains(writer, inputTest, context);
    }
}
