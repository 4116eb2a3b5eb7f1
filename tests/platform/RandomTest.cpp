// The uniform generator: the numbers of std::mt19937_64 for the same seed, across many renewals of
// its state, and its draws in [0, 1).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/Random.h"

namespace kestov::testing {
namespace {

TEST(RandomTest, GivesTheNumbersOfTheStandardMersenneTwister) {
    for (std::uint64_t seed : {0ULL, 1ULL, 12345ULL, 20170117ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        Random random;
        random.Seed(seed);
        std::mt19937_64 reference(seed);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(random.NextBits(), reference()) << "seed " << seed << ", number " << i;
    }
}

TEST(RandomTest, SeedingAgainStartsAgain) {
    Random random;
    random.Seed(7);
    const std::uint64_t first = random.NextBits();
    for (int i = 0; i < 1000; ++i) random.NextBits();
    random.Seed(7);
    EXPECT_EQ(random.NextBits(), first);
}

TEST(RandomTest, NextIsTheTop53BitsScaledBelowOne) {
    Random random, bits;
    random.Seed(99);
    bits.Seed(99);
    for (int i = 0; i < 10000; ++i) {
        const double r = random.Next();
        ASSERT_EQ(r, static_cast<double>(bits.NextBits() >> 11) * 0x1.0p-53);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

}  // namespace
}  // namespace kestov::testing
