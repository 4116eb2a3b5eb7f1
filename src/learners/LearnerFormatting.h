// Number formats that every learner report uses: a number with thousands separators and a fixed
// count of decimals, the three-decimal form of the gradual learners, and the whole number
// right-aligned in 8 characters. Always in the C locale: a period before the decimals and a comma
// between groups of three digits.
#pragma once

#include <string>

namespace kestov {

// `value` rounded to `decimals` places (half away from zero) with a comma between groups of
// three digits, at least one digit before the point, a minus sign for negative values and no
// blanks: (1234.5678, 3) -> "1,234.568", (0.5, 0) -> "1", (-2, 2) -> "-2.00". Decimals below 0
// count as 0. Infinite and undefined values give the full-precision text.
std::string FormatWithThousands(double value, int decimals);

// The three-decimal form: 1234.5678 -> "1,234.568", 0.5 -> "0.500", -2 -> "-2.000".
std::string ThreeDecPlaces(double ALong);

// The whole number (rounded half away from zero) right-aligned in 8 characters, never cut; zero
// gives eight blanks: 12 -> "      12".
std::string Int8(double ALong);

}  // namespace kestov
