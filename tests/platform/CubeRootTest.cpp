// Kestov's own cube root: within one unit in the last place of the exact value in every binade of
// either sign, exact for exact cubes, the special values as they stand, and the same bits wherever it
// runs (pinned by a digest).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/CubeRoot.h"
#include "support/ExactValueTestSupport.h"

namespace kestov::testing::platform {
namespace {

void ExpectWithinOneUlp(double x) {
    ExpectWithinOneUlpOfExact(
        CubeRoot, [](long double v) { return std::cbrt(v); }, x);
}

TEST(CubeRootTest, KeepsTheSpecialValuesAndTheSign) {
    for (double x : {0.0, -0.0, Inf, -Inf})
        EXPECT_EQ(std::bit_cast<std::uint64_t>(CubeRoot(x)), std::bit_cast<std::uint64_t>(x)) << x;
    EXPECT_TRUE(std::isnan(CubeRoot(std::numeric_limits<double>::quiet_NaN())));
    struct ExactCase {
        double x, expected;
    };
    const ExactCase cases[] = {{1, 1},
                               {-1, -1},
                               {8, 2},
                               {-27, -3},
                               {0.125, 0.5},
                               {-0.008, -0.2},
                               {0x1p-1074, 0x1p-358},
                               {0x1p-1071, 0x1p-357},
                               {0x1p1023, 0x1p341},
                               {1e300, 1e100}};
    for (const auto& c : cases) EXPECT_EQ(CubeRoot(c.x), c.expected) << c.x;
}

TEST(CubeRootTest, IsExactForTheCubesOfWholeNumbers) {
    for (double n = 1; n < 0x1p17; n += 1) {
        ASSERT_EQ(CubeRoot(n * n * n), n) << n;
        ASSERT_EQ(CubeRoot(-n * n * n), -n) << n;
    }
}

TEST(CubeRootTest, IsWithinOneUlpOfTheExactValueInEveryBinade) {
    std::mt19937_64 random(13);
    for (int e = -1074; e <= 1023; ++e) {
        const double low = std::ldexp(1.0, e);
        ExpectWithinOneUlp(low);
        ExpectWithinOneUlp(-std::nextafter(2 * low, 0.0));
        for (int i = 0; i < 100; ++i) {
            const double x = low * (1 + static_cast<double>(random() >> 11) * 0x1.0p-53);
            ExpectWithinOneUlp(i % 2 ? x : -x);
        }
    }
    ExpectWithinOneUlp(std::numeric_limits<double>::max());
    // Where the guess from the bits is furthest off: on either side of the powers of 8.
    for (double centre : {1.0, 8.0, 0.125, 2.0, 4.0}) {
        double below = centre, above = centre;
        for (int i = 0; i < 20000; ++i) {
            ExpectWithinOneUlp(below = std::nextafter(below, 0.0));
            ExpectWithinOneUlp(above = std::nextafter(above, Inf));
        }
    }
}

// The bits of a million cube roots of doubles of every exponent and sign, digested: the same on every
// processor and with every compiler that builds Kestov.
TEST(CubeRootTest, GivesTheSameBitsEverywhere) {
    Xorshift64 random;
    BitsDigest digest;
    for (int i = 0; i < 1000000; ++i) {
        const double x = std::bit_cast<double>(random.Next());
        if (std::isfinite(x)) digest.Add(CubeRoot(x));
    }
    EXPECT_EQ(digest.Hex(), "e357a0612b7a732b");
}

}  // namespace
}  // namespace kestov::testing::platform
