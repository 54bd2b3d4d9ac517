/*
 * Pins the saver's random generator to known output for two seeds, and checks that the seed alone
 * decides the sequence and that the values drawn fit in 15 bits.
 */
#include "sand/saver_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<WORD> Draw(int n) {
    std::vector<WORD> v;
    for (int k = 0; k < n; ++k)
        v.push_back(SaverRandom());
    return v;
}

TEST(SaverRandomTest, KnownSequences) {
    struct Case {
        WORD seed;
        std::vector<WORD> values;
    };
    // Worked out independently from state = state * 214013 + 2531011, value = bits 16..30.
    const Case cases[] = {
        {1, {41, 18467, 6334, 26500, 19169}},
        {0, {38, 7719, 21238, 2437, 8855}},
    };
    // With seed 0 the first state is 2531011, whose bits 16 to 30 give 38, the first value
    // expected.
    for (const Case& c : cases) {
        SeedSaverRandom(c.seed);
        EXPECT_EQ(Draw(5), c.values) << "seed " << c.seed;
    }
}

TEST(SaverRandomTest, SeedingSetsTheUpperHalfToZero) {
    SeedSaverRandom(0xFFFF);
    EXPECT_EQ(SaverRandomState, 0x0000FFFFu);
    const std::vector<WORD> fresh = Draw(20);
    for (WORD v : fresh)
        EXPECT_LE(v, 32767);
    // Moves the state on, so the match below can come from nothing but the seeding.
    Draw(1000);
    SeedSaverRandom(0xFFFF); // whatever came before, the same seed gives the same sequence
    EXPECT_EQ(Draw(20), fresh);
    ResetSaverRandom();
    EXPECT_EQ(SaverRandomState, 0u);
}

} // namespace
