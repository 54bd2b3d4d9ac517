// A grain falls by its sand's speed, lands on its column's pile, slides to a lower neighbour or
// stays and is reborn.
#include "sand/grain_physics.h"
#include "sand/grain_step.h"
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

// The coin decides which side is tried first; at the right edge a coin of 0 tries nothing,
// at the left edge the right neighbour is tried whatever the coin.
WORD SlideTarget(WORD x, WORD coin) {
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
