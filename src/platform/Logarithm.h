// The natural logarithm of every double, from Kestov's own logarithm of positive normal numbers,
// so that the maximum entropy learner's logarithms have the same bits on every processor.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

#include "platform/NaturalLogarithm.h"

namespace kestov {

// ln x within one unit in the last place of the exact value: -inf at 0 (either sign), NaN below 0 and
// for NaN, +inf at +inf. A subnormal x = 2^k m with m in [1, 2) is taken as k ln 2 + ln m, the
// product k ln 2 in two parts, its high part exact.
inline double Logarithm(double x) {
    constexpr double smallestNormal = std::numeric_limits<double>::min();
    if (x >= smallestNormal && x <= std::numeric_limits<double>::max()) return NaturalLogarithm(x);
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (x > 0 && x < smallestNormal) {
        const auto scaled = std::bit_cast<std::uint64_t>(x * 0x1p54);  // normal, and exact
        const int k = static_cast<int>(scaled >> 52) - 1023 - 54;
        const double m = std::bit_cast<double>((scaled & 0x000FFFFFFFFFFFFFULL) | 0x3FF0000000000000ULL);
        const double dk = k;
        return dk * logarithm::Ln2High + (dk * logarithm::Ln2Low + NaturalLogarithm(m));
    }
    if (x > 0) return x;                                               // +inf
    return x != x ? x + x : std::numeric_limits<double>::quiet_NaN();  // NaN, or below 0
}

}  // namespace kestov
