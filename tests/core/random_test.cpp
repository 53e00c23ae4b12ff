#include "core/random.h"

#include <gtest/gtest.h>

TEST(Random, FollowsTheLinearCongruentialRecurrence) {
    seedRandom(1);
    // state = state * 1103515245 + 12345; draw = (state >> 16) & 0x7FFF.
    EXPECT_EQ(nextRandom(), 16838);
    EXPECT_EQ(nextRandom(), 5758);
    EXPECT_EQ(nextRandom(), 10113);
}

TEST(Random, SameSeedSameDrawsAndNeverOutOfRange) {
    seedRandom(4242);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 1000; ++i) first.push_back(nextRandom());
    seedRandom(4242);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t draw = nextRandom();
        EXPECT_EQ(draw, first[static_cast<std::size_t>(i)]);
        EXPECT_GE(draw, 0);
        EXPECT_LE(draw, 32767);
    }
}
