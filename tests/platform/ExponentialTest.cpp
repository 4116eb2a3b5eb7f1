// Kestov's own exponential: within one unit in the last place of the exact value over the whole range
// of doubles (normal, subnormal and rounding to 0 or overflowing at the edges), the special values as
// the floating-point standard has them, and the same bits wherever it runs (pinned by a digest).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/Exponential.h"
#include "support/ExactValueTestSupport.h"

namespace kestov::testing::platform {
namespace {

// Where the finite results end and where the results round to 0.
constexpr double LastFinite = 0x1.62e42fefa39efp+9, LastAboveZero = -0x1.74910d52d3051p+9;

void ExpectWithinOneUlp(double x) {
    ExpectWithinOneUlpOfExact(
        Exponential, [](long double v) { return std::exp(v); }, x);
}

struct ExactCase {
    double x;
    double expected;
};

TEST(ExponentialTest, GivesTheStandardsValuesAtTheSpecialArguments) {
    const ExactCase cases[] = {
        {0.0, 1.0},
        {-0.0, 1.0},
        {SmallestSubnormal, 1.0},
        {-SmallestSubnormal, 1.0},
        {0x1p-60, 1.0},
        {-0x1p-60, 1.0},
        {Inf, Inf},
        {-Inf, 0.0},
        {std::nextafter(LastFinite, Inf), Inf},
        {710.0, Inf},
        {1e308, Inf},
        {Largest, Inf},
        {LastAboveZero, SmallestSubnormal},  // e^x lies just above 2^-1075
        {std::nextafter(LastAboveZero, -Inf), 0.0},
        {-746.0, 0.0},
        {-1e308, 0.0},
        {-Largest, 0.0},
    };
    for (const auto& c : cases) {
        const double value = Exponential(c.x);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.expected))
            << std::hexfloat << c.x << " gave " << value;
    }
    EXPECT_TRUE(std::isnan(Exponential(NaN)));
    EXPECT_TRUE(std::isnan(Exponential(-NaN)));
    EXPECT_TRUE(std::isfinite(Exponential(LastFinite)));
}

// Every binade of arguments of either sign, from the smallest subnormal up to the edges of the range.
TEST(ExponentialTest, IsWithinOneUlpOfTheExactValueInEveryBinadeOfArguments) {
    std::mt19937_64 random(5);
    for (int e = -1074; e <= 9; ++e)
        for (double sign : {1.0, -1.0})
            for (int i = 0; i < 100; ++i) {
                const double x = sign * std::ldexp(1 + static_cast<double>(random() >> 11) * 0x1.0p-53, e);
                if (x <= LastFinite && x >= LastAboveZero) ExpectWithinOneUlp(x);
            }
}

// Every binade of results: arguments spread over the whole range, and packed where the results
// overflow, turn subnormal and round to 0, and where the reduction x = k ln 2 + r changes its k.
TEST(ExponentialTest, IsWithinOneUlpOfTheExactValueOverTheWholeRangeOfResults) {
    std::mt19937_64 random(9);
    for (int i = 0; i < 200000; ++i)
        ExpectWithinOneUlp(LastAboveZero +
                           (LastFinite - LastAboveZero) * static_cast<double>(random() >> 11) * 0x1.0p-53);
    const long double ln2 = std::log(2.0L);
    auto packedAround = [](double centre, double from, double to) {
        double below = centre, above = centre;
        for (int i = 0; i < 5000; ++i) {
            if (below >= from) ExpectWithinOneUlp(below);
            if (above <= to) ExpectWithinOneUlp(above);
            below = std::nextafter(below, -Inf);
            above = std::nextafter(above, Inf);
        }
    };
    packedAround(LastFinite, LastAboveZero, LastFinite);
    packedAround(LastAboveZero, LastAboveZero, LastFinite);
    packedAround(static_cast<double>(-1022 * ln2), LastAboveZero, LastFinite);  // the normal results end
    packedAround(static_cast<double>(-1074 * ln2), LastAboveZero, LastFinite);
    for (int k : {-1075, -1074, -1023, -1022, -1021, -2, -1, 0, 1, 2, 511, 512, 1022, 1023})
        packedAround(static_cast<double>((k + 0.5L) * ln2), LastAboveZero, LastFinite);
    packedAround(0.0, LastAboveZero, LastFinite);
}

// The bits of a million exponentials over the whole range, digested: the same on every processor and
// with every compiler that builds Kestov.
TEST(ExponentialTest, GivesTheSameBitsEverywhere) {
    Xorshift64 random;
    BitsDigest digest;
    for (int i = 0; i < 1000000; ++i) digest.Add(Exponential(-746 + 1456 * random.Unit()));
    for (int i = 0; i < 100000; ++i)
        digest.Add(Exponential((random.Unit() - 0.5) * std::ldexp(1.0, -i % 60)));
    EXPECT_EQ(digest.Hex(), "031a3c545a3303c1");
}

}  // namespace
}  // namespace kestov::testing::platform
