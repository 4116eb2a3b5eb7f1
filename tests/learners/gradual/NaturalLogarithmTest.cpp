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
#include <vector>

#include "learners/gradual/GaussianNoise.h"
#include "platform/NaturalLogarithm.h"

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

// The vector forms (two and four at a time where the processor has them) give the scalar form's bits,
// for the logarithm and for the polar factor: on millions of S of polar points and on the numbers
// around each place where the scalar form switches (the mantissa split at sqrt(2), the bounds of the
// wide form, the powers of 2), in runs of every length, so that each form and each tail takes them.
TEST(NaturalLogarithmTest, VectorFormsGiveTheScalarBits) {
    std::vector<double> x;
    std::mt19937_64 random(5);
    while (x.size() < 3000000) {
        const double u = 2 * static_cast<double>(random() >> 40) * 0x1.0p-24 - 1;
        const double v = 2 * static_cast<double>(random() >> 40) * 0x1.0p-24 - 1;
        const double S = v * v + u * u;
        if (S > 0 && S < 1) x.push_back(S);
    }
    for (int e = -46; e <= 0; ++e)
        for (double m : {1.0, std::sqrt(2.0), 0x1.6147Ap0, 0x1.6B851p0, 0x1.6B852p0, 0x1.6147Bp0, 0x1.6A09Cp0,
                         0x1.6A09Dp0}) {
            double below = std::ldexp(m, e), above = below;
            for (int i = 0; i < 300; ++i) {
                x.push_back(below = std::nextafter(below, 0.0));
                x.push_back(above = std::nextafter(above, 2.0));
            }
        }
    x.push_back(0x1p-46);
    std::vector<double> ln(x.size()), factor(x.size());
    for (std::size_t widest : {1, 2, 4}) {
        for (std::size_t n : {x.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                              std::size_t{6}, std::size_t{7}}) {
            const std::size_t from = x.size() - n;
            NaturalLogarithms(x.data() + from, ln.data(), n, widest);
            PolarFactors(x.data() + from, factor.data(), n, widest);
            for (std::size_t i = 0; i < n; ++i) {
                const double S = x[from + i];
                ASSERT_EQ(std::bit_cast<std::uint64_t>(ln[i]),
                          std::bit_cast<std::uint64_t>(NaturalLogarithm(S)))
                    << std::hexfloat << S << " taken " << widest << " at a time";
                ASSERT_EQ(std::bit_cast<std::uint64_t>(factor[i]),
                          std::bit_cast<std::uint64_t>(PolarFactor(S)))
                    << std::hexfloat << S << " taken " << widest << " at a time";
            }
        }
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
