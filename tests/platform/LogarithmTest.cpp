// The logarithm of every double: the learners' own over the normal numbers, the subnormal numbers
// taken through their exponent, and the special values as the floating-point standard has them; the
// same bits wherever it runs (pinned by a digest).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/Logarithm.h"
#include "support/ExactValueTestSupport.h"

namespace kestov::testing::maxent {
namespace {

void ExpectWithinOneUlp(double x) {
    ExpectWithinOneUlpOfExact(
        Logarithm, [](long double v) { return std::log(v); }, x);
}

TEST(LogarithmTest, GivesTheStandardsValuesAtTheSpecialArguments) {
    struct ExactCase {
        double x, expected;
    };
    const ExactCase cases[] = {{1.0, 0.0}, {0.0, -Inf}, {-0.0, -Inf}, {Inf, Inf}};
    for (const auto& c : cases)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Logarithm(c.x)), std::bit_cast<std::uint64_t>(c.expected))
            << std::hexfloat << c.x;
    for (double x : {-SmallestSubnormal, -SmallestNormal, -1.0, -Inf, NaN, -NaN})
        EXPECT_TRUE(std::isnan(Logarithm(x))) << x;
}

// Every binade of subnormal numbers, its ends and random numbers within it; normal numbers near the
// edge of the subnormal ones and over the rest of the range.
TEST(LogarithmTest, IsWithinOneUlpOfTheExactValueOverEveryBinade) {
    std::mt19937_64 random(7);
    for (int e = -1074; e <= 1023; ++e) {
        const double low = std::ldexp(1.0, e);
        ExpectWithinOneUlp(low);
        ExpectWithinOneUlp(std::nextafter(2 * low, 0.0));
        const int count = e < -1022 ? 2000 : 20;
        for (int i = 0; i < count; ++i)
            ExpectWithinOneUlp(low * (1 + static_cast<double>(random() >> 11) * 0x1.0p-53));
    }
    double below = SmallestNormal, above = SmallestNormal;
    for (int i = 0; i < 20000; ++i) {
        ExpectWithinOneUlp(below = std::nextafter(below, 0.0));
        ExpectWithinOneUlp(above = std::nextafter(above, Inf));
    }
    for (double x = SmallestSubnormal; x < 1e5 * SmallestSubnormal; x += SmallestSubnormal)
        ExpectWithinOneUlp(x);
}

// The bits of logarithms of a million subnormal and normal numbers, digested: the same on every
// processor and with every compiler that builds Kestov.
TEST(LogarithmTest, GivesTheSameBitsEverywhere) {
    Xorshift64 random;
    BitsDigest digest;
    for (int i = 0; i < 500000; ++i) digest.Add(Logarithm(std::bit_cast<double>(random.Next() >> 12)));
    for (int i = 0; i < 500000; ++i) {
        const double x = std::bit_cast<double>(random.Next() >> 1);
        if (std::isfinite(x)) digest.Add(Logarithm(x));
    }
    EXPECT_EQ(digest.Hex(), "bb1b289ca9958c7a");
}

}  // namespace
}  // namespace kestov::testing::maxent
