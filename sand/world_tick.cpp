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

// Erase the grain's dot unless it is already part of the pile, step it, and plot it where it
// fell unless it landed (the landing drew what changed).
template <class Writer> static inline void AdvanceGrain(Writer& writer, WORD s, WORD i) {
    Grain& g = SandWorld.streams[s].grains[i];
    if (BelowSigned(g.y, SandWorld.ColumnTops[AsUnsigned(g.x)]))
        writer.Restore(g.x, g.y);
    if (!StepGrainWith(writer, s, i))
        writer.Plot(g.x, g.y, SaverSettings.color[s]);
}

// Only a hint to the cache: nothing on the field or in the world changes.
template <class Writer> static inline void PrefetchAhead(Writer& writer, DWORD i) {
    for (WORD s = 0; s < SAND_COUNT; ++s) {
        const SandStream& st = SandWorld.streams[s];
        if (i < st.grainCount && st.grains != nullptr) {
            const Grain& g = st.grains[i];
            writer.Prefetch(g.x, AddShort(g.y, AsSigned(SaverSettings.speed[s])));
        }
    }
}

template <class Writer>
static void StepAllGrains(Writer& writer, SandInputTest inputTest, LPVOID context) {
    const WORD n = LargestGrainCount();
    for (WORD i = 0; BelowUnsigned(i, n); i = AddWord(i, 1)) {
        if (i % InputTestInterval == 0 && inputTest != nullptr && inputTest(context))
            return; // input waits: the rest of the grains keep their places
        PrefetchAhead(writer, static_cast<DWORD>(i) + PrefetchDistance);
        for (WORD s = 0; s < SAND_COUNT; ++s) {
            const SandStream& st = SandWorld.streams[s];
            if (BelowUnsigned(i, st.grainCount) && st.grains != nullptr)
                AdvanceGrain(writer, s, i);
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
