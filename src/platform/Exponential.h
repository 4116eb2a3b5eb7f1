// The exponential function computed by Kestov itself from additions, subtractions, multiplications,
// one division and exact changes of the exponent bits, each rounded as the floating-point standard
// prescribes, so that the same argument gives the same bits on every processor and with every C
// library (whose exponentials pick an implementation by processor and differ in their last bits).
#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace kestov {

namespace exponential {
// ln 2 in two parts: the high part has 32 significant bits, so that k times it is exact for every
// |k| below 2^21, and the low part carries the rest.
constexpr double Ln2High = 0x1.62e42feep-1, Ln2Low = 0x1.a39ef35793c76p-33;
constexpr double InverseLn2 = 0x1.71547652b82fep+0;
// Adding and subtracting 1.5 x 2^52 rounds a number below 2^51 in magnitude to the nearest whole one.
constexpr double RoundingShift = 0x1.8p52;
// The largest argument whose exponential is finite, and the smallest whose exponential rounds to
// more than 0 (the exact values there lie just below the largest double and just above 2^-1075).
constexpr double OverflowAbove = 0x1.62e42fefa39efp+9, UnderflowBelow = -0x1.74910d52d3051p+9;
// R(z) = 2 + P1 z + ... + P5 z^5 fitted to r (e^r + 1) / (e^r - 1) on |r| <= ln 2 / 2, with z = r^2.
constexpr double P1 = 0x1.555555555553ep-3, P2 = -0x1.6c16c16bebd93p-9, P3 = 0x1.1566aaf25de2cp-14,
                 P4 = -0x1.bbd41c5d26bf1p-20, P5 = 0x1.6376972bea4d0p-25;

// 2^k for a whole k from -1022 to 1023, built from its exponent bits.
inline double PowerOfTwo(std::int64_t k) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}
}  // namespace exponential

// e^x within one unit in the last place of the exact value, for every double x: 1 exactly at 0, +inf
// above about 709.78 and at +inf, gradually fewer significant bits below about -708.40 (where the
// results are subnormal), 0 below about -745.13 and at -inf, NaN for NaN.
// x = k ln 2 + r with k whole and |r| <= ln 2 / 2 (r taken as hi - lo, the product k ln 2 in two
// parts); e^r = 1 + r + r c / (2 - c) with c = r - z (R(z) - 2), and e^x = 2^k e^r, the power of two
// applied as two factors 2^(k/2) so that a subnormal result is rounded once only.
inline double Exponential(double x) {
    using namespace exponential;
    if (x != x) return x + x;
    if (x > OverflowAbove) return std::numeric_limits<double>::infinity();
    if (x < UnderflowBelow) return 0;
    const double shifted = x * InverseLn2 + RoundingShift;
    const double dk = shifted - RoundingShift;
    const auto k = static_cast<std::int64_t>(dk);
    const double hi = x - dk * Ln2High;  // exact: dk Ln2High is exact, and 0 or within a factor 2 of x
    const double lo = dk * Ln2Low;
    const double r = hi - lo;
    const double z = r * r;
    const double c = r - z * (P1 + z * (P2 + z * (P3 + z * (P4 + z * P5))));
    const double er = 1.0 - ((lo - (r * c) / (2.0 - c)) - hi);
    const std::int64_t half = k >> 1;  // k runs from -1075 to 1024, each factor's power within -538 .. 512
    return er * PowerOfTwo(half) * PowerOfTwo(k - half);
}

}  // namespace kestov
