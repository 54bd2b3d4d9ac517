/*
 * Keeps the generator's single state; seeding it alike replays the same sequence.
 */
#include "sand/saver_random.h"

DWORD SaverRandomState;

void SeedSaverRandom(WORD seed) {
    SaverRandomState = seed;
}

void ResetSaverRandom() {
    SaverRandomState = 0;
}
