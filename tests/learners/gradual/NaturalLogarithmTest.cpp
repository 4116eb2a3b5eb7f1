// Kestov's own logarithm: within one unit in the last place of the C library's over the whole range
// of positive normal numbers and densely where the learners' draws take it, exact where the value is,
// and the same bits wherever it runs (pinned by a digest that every build of the tests must give).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

#include "learners/gradual/NaturalLogarithm.h"

namespace kestov::testing::gradual {
namespace {

// How many representable numbers lie between a and b (of one sign).
std::int64_t UlpsApart(double a, double b) {
    const auto x = std::bit_cast<std::int64_t>(a), y = std::bit_cast<std::int64_t>(b);
    if ((x < 0) != (y < 0)) return a == b ? 0 : std::numeric_limits<std::int64_t>::max();
    return x > y ? x - y : y - x;
}

// Within one unit in the last place of the C library's, which is itself within about half of one of
// the exact value: so at most one apart.
void ExpectClose(double x) {
    const double mine = NaturalLogarithm(x), library = std::log(x);
    ASSERT_LE(UlpsApart(mine, library), 1) << std::hexfloat << x << ": " << mine << " against " << library;
}

TEST(NaturalLogarithmTest, IsWithinOneUlpOfTheLibrarysOverEveryBinade) {
    std::mt19937_64 random(11);
    for (int e = -1022; e <= 1023; ++e) {
        const double low = std::ldexp(1.0, e);
        ExpectClose(low);
        ExpectClose(std::nextafter(low, 0.0) > 0 && e > -1022 ? std::nextafter(low, 0.0) : low);
        for (int i = 0; i < 300; ++i)
            ExpectClose(low * (1 + static_cast<double>(random() >> 11) * 0x1.0p-53));
    }
    ExpectClose(std::numeric_limits<double>::max());
    ExpectClose(std::numeric_limits<double>::min());
}

// Where the draws take it: S of a polar point, a sum of two squares of multiples of 2^-23 in (0, 1);
// near 1, near the places where the mantissa is split (sqrt(2)/2 and sqrt(2)) and where the form of
// the sum changes.
TEST(NaturalLogarithmTest, IsWithinOneUlpWhereTheDrawsTakeIt) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 2000000; ++i) {
        const double x = 2 * static_cast<double>(random() >> 40) * 0x1.0p-24 - 1;
        const double y = 2 * static_cast<double>(random() >> 40) * 0x1.0p-24 - 1;
        const double S = y * y + x * x;
        if (S > 0 && S < 1) ExpectClose(S);
    }
    for (double centre : {1.0, std::sqrt(0.5), std::sqrt(2.0), 0x1.6147Ap0, 0x1.6B851p0, 0x1.6147Ap-1,
                          0x1.6B851p-1, 0x1p-46}) {
        double below = centre, above = centre;
        for (int i = 0; i < 20000; ++i) {
            ExpectClose(below = std::nextafter(below, 0.0));
            ExpectClose(above = std::nextafter(above, 2.0 * centre));
        }
    }
}

TEST(NaturalLogarithmTest, IsExactWhereTheValueIs) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(NaturalLogarithm(1.0)), 0U);  // +0, not -0
    for (int e = -1022; e <= 1023; ++e) {
        // k ln 2 with ln 2 in two parts: the C library's correctly rounded value.
        ASSERT_EQ(NaturalLogarithm(std::ldexp(1.0, e)), std::log(std::ldexp(1.0, e))) << e;
    }
}

// The bits of a million logarithms of the draws' kind, digested: the same on every processor, with
// the vector paths or without, with every compiler that builds Kestov.
TEST(NaturalLogarithmTest, GivesTheSameBitsEverywhere) {
    std::uint64_t state = 88172645463325252ULL, digest = 14695981039346656037ULL;
    for (int i = 0; i < 1000000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double S = static_cast<double>((state >> 11) | 1) * 0x1.0p-53;
        const auto bits = std::bit_cast<std::uint64_t>(NaturalLogarithm(S));
        for (int b = 0; b < 64; b += 8) digest = (digest ^ ((bits >> b) & 0xFF)) * 1099511628211ULL;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    EXPECT_STREQ(text, "a1686d18c8e3c3f6");
}

}  // namespace
}  // namespace kestov::testing::gradual
