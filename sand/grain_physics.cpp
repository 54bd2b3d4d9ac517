// A grain falls by its sand's speed, lands on its column's pile, slides to a lower neighbour or
// stays and is reborn.
#include "sand/grain_physics.h"
#include "sand/sand_world.h"
#include "sand/saver_random.h"
#include "sand/word_math.h"

#include <win16.h>

static const WORD BandsWidth = 30;
static const WORD StreamsWidth = 3;
static const WORD NarrowWalkSteps = 30;
static const WORD WideWalkSteps = 50;

// A neighbour is lower when its top lies below the landing column's top before the grain
// came: tops compared unsigned, so a negative (overfull) top never looks lower.
static bool IsLower(WORD n, WORD x) {
    const SHORT* tops = SandWorld.ColumnTops;
    return AboveUnsigned(AsUnsigned(tops[n]), AsUnsigned(AddShort(tops[x], 1)));
}

// The column the landed grain at x slides to, or x itself when it stays. The coin decides which
// side is tried first; at the right edge a coin of 0 tries nothing.
static WORD SlideTarget(WORD x, WORD coin) {
    const WORD last = static_cast<WORD>(SandWorld.cx - 1);
    if (coin == 1) {
        if (x > 0 && IsLower(static_cast<WORD>(x - 1), x))
            return static_cast<WORD>(x - 1);
        if (BelowUnsigned(x, last) && IsLower(static_cast<WORD>(x + 1), x))
            return static_cast<WORD>(x + 1);
    } else {
        if (BelowUnsigned(x, last)) {
            if (IsLower(static_cast<WORD>(x + 1), x))
                return static_cast<WORD>(x + 1);
            if (x > 0 && IsLower(static_cast<WORD>(x - 1), x))
                return static_cast<WORD>(x - 1);
        }
    }
    return x;
}

BOOL StepGrain(DrawingSurface& surface, WORD s, WORD i) {
    SandStream& st = SandWorld.streams[s];
    if (!BelowUnsigned(i, st.grainCount) || st.grains == nullptr)
        return FALSE;
    Grain& g = st.grains[i];
    g.y = AddShort(g.y, AsSigned(SaverSettings.speed[s]));
    const WORD x = AsUnsigned(g.x);
    SHORT* tops = SandWorld.ColumnTops;
    const SHORT t = tops[x];
    if (BelowSigned(g.y, t))
        return FALSE;

    const COLORREF colour = SaverSettings.color[s];
    g.y = AddShort(t, -1);
    tops[x] = g.y;
    surface.PlotPixel(g.x, g.y, colour);

    // Asked before the slide and kept even when the grain slides away.
    const WORD threshold = static_cast<WORD>(MulWord(2, SandWorld.cy) / 3);
    if (BelowUnsigned(AsUnsigned(tops[x]), threshold))
        SandWorld.resetPending = TRUE;

    const WORD coin = static_cast<WORD>(SaverRandom() % 2);
    const WORD n = SlideTarget(x, coin);
    if (n != x) {
        tops[x] = AddShort(tops[x], 1);
        if (BelowSigned(g.y, tops[x]))
            surface.RestorePixel(g.x, g.y);
        g.x = AsSigned(n);
        surface.PlotPixel(g.x, g.y, colour);
        return TRUE;
    }
    RespawnGrain(s, i);
    return TRUE;
}

SHORT RandomWalkOffset(SHORT base, WORD steps) {
    SHORT sum = 0;
    for (WORD k = 0; k < steps; ++k)
        sum = AddShort(sum, (SaverRandom() % 2 == 1) ? -1 : 1);
    return AddShort(base, sum);
}

// One of the sand's sources, for the patterns that pour near a source.
static SHORT PickSource(WORD s) {
    const WORD k = static_cast<WORD>(SaverRandom() % SaverSettings.density[s]);
    return AsSigned(SandWorld.streams[s].sources[k]);
}

static SHORT NewColumn(WORD s) {
    switch (SaverSettings.style) {
    case Bands: {
        const SHORT b = PickSource(s);
        return AddShort(b, AsSigned(static_cast<WORD>(SaverRandom() % BandsWidth)));
    }
    case Streams: {
        const SHORT b = PickSource(s);
        return AddShort(b, AsSigned(static_cast<WORD>(SaverRandom() % StreamsWidth)));
    }
    case NarrowSources: return RandomWalkOffset(PickSource(s), NarrowWalkSteps);
    case WideSources: return RandomWalkOffset(PickSource(s), WideWalkSteps);
    case Random:
    default: // the settings store keeps style within 0..4
        return AsSigned(static_cast<WORD>(SaverRandom() % SandWorld.cx));
    }
}

void RespawnGrain(WORD s, WORD i) {
    Grain& g = SandWorld.streams[s].grains[i];
    if (g.y > 0) {
        // Just above the top edge, entering the field within its first step.
        const WORD wait = static_cast<WORD>(SaverRandom() % SaverSettings.speed[s]);
        g.y = AsSigned(static_cast<WORD>(0xFFFF - wait));
    } else {
        // First placement (and a grain that landed at the very top): anywhere in the air.
        g.y = AsSigned(static_cast<WORD>(SaverRandom() % SandWorld.cy));
    }
    SHORT x = NewColumn(s);
    // Past the right edge or left of column 0: a uniformly random column instead.
    if (!BelowUnsigned(AsUnsigned(x), SandWorld.cx))
        x = AsSigned(static_cast<WORD>(SaverRandom() % SandWorld.cx));
    g.x = x;
}
