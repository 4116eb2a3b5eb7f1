// For tests of Kestov's own mathematical functions: how far a result lies from the exact value (a
// long double, whose 64 or 113 significant bits stand for it), and a digest of the bits of many
// results, which a test pins so that every build and processor must give the same bits.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace kestov::testing {

// The edges of the doubles, by short names.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Largest = std::numeric_limits<double>::max();
constexpr double SmallestNormal = std::numeric_limits<double>::min();
constexpr double SmallestSubnormal = std::numeric_limits<double>::denorm_min();

// |value - exact| in units in the last place of the double nearest the exact value (2^-1074 below the
// normal range). NaN where value is not finite.
inline long double UlpsFromExact(double value, long double exact) {
    if (!std::isfinite(value)) return std::numeric_limits<long double>::quiet_NaN();
    const long double smallest = std::ldexp(1.0L, -1074);
    const long double magnitude = std::fabs(exact);
    const long double ulp = magnitude < std::numeric_limits<double>::min()
                                ? smallest
                                : std::ldexp(1.0L, std::ilogb(magnitude) - 52);
    return std::fabs(static_cast<long double>(value) - exact) / ulp;
}

// Fails the test unless function(x) lies within one unit in the last place of exact(x), which is
// computed in long double.
template <class Function, class Exact>
void ExpectWithinOneUlpOfExact(Function function, Exact exact, double x) {
    const double value = function(x);
    ASSERT_LE(UlpsFromExact(value, exact(static_cast<long double>(x))), 1.0L)
        << std::hexfloat << x << ": " << value;
}

// An FNV-1a digest of the bytes of every double added, lowest byte first, and of every text added.
class BitsDigest {
  public:
    void Add(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int b = 0; b < 64; b += 8) AddByte((bits >> b) & 0xFF);
    }
    void Add(std::string_view text) {
        for (char c : text) AddByte(static_cast<unsigned char>(c));
        AddByte(0);
    }
    std::string Hex() const {
        char text[24];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest_));
        return text;
    }

  private:
    void AddByte(std::uint64_t byte) { digest_ = (digest_ ^ byte) * 1099511628211ULL; }
    std::uint64_t digest_ = 14695981039346656037ULL;
};

// A xorshift generator of 64-bit words, the same sequence with every standard library.
class Xorshift64 {
  public:
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // A double in [0, 1) with 53 random bits.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t state_ = 88172645463325252ULL;
};

}  // namespace kestov::testing
