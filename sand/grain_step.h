// A grain's step, written once for both pixel writers (pixel_writers.h), so the grain loop
// can inline it.
#pragma once

#include "sand/grain_physics.h"
#include "sand/sand_world.h"
#include "sand/saver_random.h"
#include "sand/word_math.h"

#include <win16.h>

// The column a grain that landed in column x slides to, or x itself when it stays.
WORD SlideTarget(WORD x, WORD coin);

// The grain has reached top t of its column: it lands there, then slides or is reborn.
template <class Writer> BOOL LandGrain(Writer& writer, WORD s, WORD i, SHORT t) {
    Grain& g = SandWorld.streams[s].grains[i];
    SHORT* tops = SandWorld.ColumnTops;
    const WORD x = AsUnsigned(g.x);
    const COLORREF colour = SaverSettings.color[s];
    g.y = AddShort(t, -1);
    tops[x] = g.y;
    writer.Plot(g.x, g.y, colour);

    // Asked before the slide and kept even when the grain slides away.
    const WORD threshold = static_cast<WORD>(MulWord(2, SandWorld.cy) / 3);
    if (BelowUnsigned(AsUnsigned(tops[x]), threshold))
        SandWorld.resetPending = TRUE;

    const WORD coin = static_cast<WORD>(SaverRandom() % 2);
    const WORD n = SlideTarget(x, coin);
    if (n != x) {
        tops[x] = AddShort(tops[x], 1);
        if (BelowSigned(g.y, tops[x]))
            writer.Restore(g.x, g.y);
        g.x = AsSigned(n);
        writer.Plot(g.x, g.y, colour);
        return TRUE;
    }
    RespawnGrain(s, i);
    return TRUE;
}

// Grain i of sand s, g, falls by `speed` in a column whose top is t. Zero while it still
// falls; the caller then plots it. Non-zero when it landed: everything that changed has been
// drawn. The grain loop, which skips the indexes past a sand's grains, hands it the grain, the
// speed and the top it has read already.
template <class Writer>
inline BOOL StepGrain(Writer& writer, WORD s, WORD i, Grain& g, SHORT speed, SHORT t) {
    g.y = AddShort(g.y, speed);
    if (BelowSigned(g.y, t))
        return FALSE; // still falling
    return LandGrain(writer, s, i, t);
}
