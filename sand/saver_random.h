// The one pseudo-random generator of the saver: a 32-bit linear congruential state, each call
// returning 15 bits (0..32767). The sand world's pixels depend on the exact order of calls.
#pragma once

#include <win16.h>

extern DWORD SaverRandomState;

// Saver mode seeds once, with the low 16 bits of the tick count; the upper half starts at 0.
void SeedSaverRandom(WORD seed);

// A fresh process state for tests: the state a run has before it is seeded.
void ResetSaverRandom();

// Inline: the grain loop calls it on every landing and every rebirth.
inline WORD SaverRandom() {
    SaverRandomState = SaverRandomState * 214013u + 2531011u;
    return static_cast<WORD>((SaverRandomState >> 16) & 0x7FFF);
}
