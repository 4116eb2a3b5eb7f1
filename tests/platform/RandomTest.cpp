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

// Discarding n numbers is drawing them, from any place in the state and across its renewals.
TEST(RandomTest, DiscardIsDrawingUnread) {
    for (std::size_t first : {0, 5, 311}) {
        for (std::size_t n : {0, 1, 2, 306, 307, 312, 313, 1000}) {
            Random random;
            random.Seed(21);
            std::mt19937_64 reference(21);
            for (std::size_t i = 0; i < first; ++i) random.NextBits(), reference();
            random.Discard(n);
            reference.discard(n);
            ASSERT_EQ(random.NextBits(), reference()) << first << " then " << n;
        }
    }
}

// Back to a mark: the numbers after the mark and the `drawn` taken back come again, whether the
// generator renewed its state in between or not, once or several times.
TEST(RandomTest, BackToAMarkDrawsTheNumbersAgain) {
    for (std::size_t first : {0, 5, 311, 312}) {
        for (std::size_t ahead : {0, 1, 306, 307, 313, 700}) {
            for (std::size_t drawn : {0, 1, 7, 306, 307, 313, 700}) {
                if (drawn > ahead) continue;
                Random random;
                random.Seed(33);
                std::mt19937_64 reference(33);
                random.Discard(first);
                reference.discard(first);
                const Random::Mark mark = random.MarkHere();
                random.Discard(ahead);
                random.Back(mark, drawn);
                reference.discard(drawn);
                for (int i = 0; i < 400; ++i)
                    ASSERT_EQ(random.NextBits(), reference())
                        << first << ", " << ahead << ", " << drawn << ": " << i;
            }
        }
    }
}

}  // namespace
}  // namespace kestov::testing
