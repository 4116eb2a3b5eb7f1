// The natural logarithm of positive normal numbers (the learners' Gaussian draws take it, and
// Logarithm.h extends it to every double), computed by Kestov itself from additions,
// multiplications and one division, each rounded as the floating-point standard prescribes, so that
// a seed gives the same deviates on every processor and with every C library (whose logarithms pick
// an implementation by processor and differ in their last bits).
#pragma once

#include <bit>
#include <cstdint>

namespace kestov {

namespace logarithm {
constexpr double Ln2High = 6.93147180369123816490e-01, Ln2Low = 1.90821492927058770002e-10;
constexpr double Lg1 = 6.666666666666735130e-01, Lg2 = 3.999999999940941908e-01,
                 Lg3 = 2.857142874366239149e-01, Lg4 = 2.222219843214978396e-01,
                 Lg5 = 1.818357216161805012e-01, Lg6 = 1.531383769920937332e-01,
                 Lg7 = 1.479819860511658591e-01;
// The top 20 bits of the mantissas (of numbers in [1, 2)) from which to which the wide form holds.
constexpr std::uint32_t WideFrom = 0x6147A, WideTo = 0x6B851;
}  // namespace logarithm

// ln x for a positive, finite, normal x, within one unit in the last place of the exact value.
// x = 2^k m with m in [sqrt(2)/2, sqrt(2)); with f = m - 1 and s = f / (2 + f),
// ln m = ln(1 + s) - ln(1 - s) = 2s + 2s^3/3 + 2s^5/5 + ..., whose tail after 2s is a polynomial in
// s^2 fitted on the interval; ln 2 is carried in two parts so that k ln 2 is exact in its high part.
// Both forms of the sum are worked out and one is kept by a mask, so the function has no branch on
// the number, whose bits are random in the draws.
inline double NaturalLogarithm(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto mantissaHigh = static_cast<std::uint32_t>(bits >> 32) & 0x000FFFFFU;  // top 20 bits of m
    // 0x100000 where the mantissa is at least sqrt(2): then m is taken in [sqrt(2)/2, 1) and k is one more.
    const std::uint32_t halved = (mantissaHigh + 0x95F64U) & 0x100000U;
    const int k = static_cast<int>(bits >> 52) - 1023 + static_cast<int>(halved >> 20);
    const std::uint64_t high = mantissaHigh | (halved ^ 0x3FF00000U);
    const double m = std::bit_cast<double>((high << 32) | (bits & 0xFFFFFFFFULL));
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double dk = static_cast<double>(k);
    const double z = s * s, w = z * z;
    using namespace logarithm;
    const double R = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7))) + w * (Lg2 + w * (Lg4 + w * Lg6));
    // Where |f| is largest (m near sqrt(2)/2 or sqrt(2)), f^2/2 is split off to keep the last bit.
    const bool wide = static_cast<int>(mantissaHigh >= WideFrom) & static_cast<int>(mantissaHigh <= WideTo);
    const double hfsq = 0.5 * f * f;
    const double wideForm = dk * Ln2High - ((hfsq - (s * (hfsq + R) + dk * Ln2Low)) - f);
    const double narrowForm = dk * Ln2High - ((s * (f - R) - dk * Ln2Low) - f);
    const std::uint64_t keepWide = 0 - static_cast<std::uint64_t>(wide);
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(wideForm) & keepWide) |
                                 (std::bit_cast<std::uint64_t>(narrowForm) & ~keepWide));
}

}  // namespace kestov
