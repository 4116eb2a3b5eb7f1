// The real cube root computed by Kestov itself from additions, subtractions, multiplications,
// divisions and exact changes of the exponent bits, each rounded on its own as the floating-point
// standard prescribes (the build fuses no multiply-add), so that the same argument gives the same
// bits on every processor and with every C library (whose cube roots differ in their last bits between
// processors).
#pragma once

#include <bit>
#include <cstdint>

namespace kestov {

namespace cuberoot {
constexpr std::uint64_t OneBits = 0x3FF0000000000000ULL, MantissaBits = 0x000FFFFFFFFFFFFFULL;
// Multiplying by 2^27 + 1 splits a double into two halves of 26 bits whose products are exact.
constexpr double Splitter = 134217729.0;

// a b = high + low exactly, for a product that neither overflows nor underflows.
inline void ExactProduct(double a, double b, double& high, double& low) {
    const double ca = Splitter * a, cb = Splitter * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    high = a * b;
    low = ((ah * bh - high) + ah * bl + al * bh) + al * bl;
}
}  // namespace cuberoot

// The real cube root of x within one unit in the last place of the exact value, of the sign of x:
// +-0, +-inf and NaN as they stand. |x| = 2^(3q) t with t in [1, 8); the cube root of t is found by
// Newton's method from a guess read off the bits (within about 6%), and a last step takes its
// remainder t - y^3 in double length, so that the result is rounded only once more.
inline double CubeRoot(double x) {
    using namespace cuberoot;
    if (x != x || x == 0 || x - x != 0) return x + x;  // NaN, +-0, +-inf
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t sign = bits & 0x8000000000000000ULL;
    std::uint64_t magnitude = bits ^ sign;
    std::int64_t exponent = static_cast<std::int64_t>(magnitude >> 52) - 1023;
    if (exponent == -1023) {  // subnormal: made normal by 2^54, which the exponent takes back
        magnitude = std::bit_cast<std::uint64_t>(std::bit_cast<double>(magnitude) * 0x1p54);
        exponent = static_cast<std::int64_t>(magnitude >> 52) - 1023 - 54;
    }
    std::int64_t q = exponent / 3, r = exponent % 3;
    if (r < 0) r += 3, q -= 1;
    const double t =
        std::bit_cast<double>(((magnitude & MantissaBits) | OneBits) + (static_cast<std::uint64_t>(r) << 52));
    double y = std::bit_cast<double>((std::bit_cast<std::uint64_t>(t) - OneBits) / 3 + OneBits);
    for (int i = 0; i < 4; ++i) y = y - (y * y * y - t) / (3 * y * y);
    double square, squareLow, cube, cubeLow;
    ExactProduct(y, y, square, squareLow);
    ExactProduct(square, y, cube, cubeLow);
    const double remainder = (t - cube) - (cubeLow + squareLow * y);  // t - cube is exact
    y = y + remainder / (3 * square);
    // 2^q, with q from -358 to 341, applied to y in [1, 2): exact.
    const double scaled = y * std::bit_cast<double>(static_cast<std::uint64_t>(q + 1023) << 52);
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(scaled) | sign);
}

}  // namespace kestov
