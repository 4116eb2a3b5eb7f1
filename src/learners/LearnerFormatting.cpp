// Number formats of the learner reports.
#include "learners/LearnerFormatting.h"

#include <charconv>
#include <cmath>
#include <string>

#include "data/TextHelpers.h"
#include "platform/NumberFormat.h"

namespace kestov {

namespace {

// The digits of |value| rounded to `decimals` places, half away from zero, as "123" and "456"
// (whole part, fraction). The rounding follows the exact decimal expansion of the double, so a
// value such as 2.675 (stored a little below) rounds the way its stored value says.
void RoundedDigits(double value, int decimals, std::string& whole, std::string& fraction) {
    const double magnitude = std::fabs(value);
    // to_chars rounds the exact expansion to the nearest, ties to even. A tie is a value whose
    // expansion ends one place after the last decimal kept, in a 5: a multiple of 2^-(decimals + 1)
    // but not of 2^-decimals. Its digits are exact at decimals + 1 places, and the 5 rounds up.
    // (Scaling by a power of two is exact; a product too large for a double is a whole number.)
    const bool exactHalf =
        decimals < 1075 &&
        std::ldexp(magnitude, decimals + 1) == std::floor(std::ldexp(magnitude, decimals + 1)) &&
        std::ldexp(magnitude, decimals) != std::floor(std::ldexp(magnitude, decimals));
    const int places = exactHalf ? decimals + 1 : decimals;
    std::string text(static_cast<size_t>(330 + places), '\0');
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::fixed, places);
    text.resize(static_cast<size_t>(result.ptr - text.data()));
    const size_t point = text.find('.');
    std::string digits =
        point == std::string::npos ? text : text.substr(0, point) + text.substr(point + 1, decimals);
    if (exactHalf) {
        long i = static_cast<long>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            digits[i] += 1;
    }
    whole = digits.substr(0, digits.size() - decimals);
    fraction = digits.substr(digits.size() - decimals);
    const size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
}

}  // namespace

std::string FormatWithThousands(double value, int decimals) {
    if (!std::isfinite(value)) return NumberText(value);
    if (decimals < 0) decimals = 0;
    std::string whole, fraction;
    RoundedDigits(value, decimals, whole, fraction);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    std::string text = value < 0 ? "-" : "";
    text += grouped;
    if (decimals > 0) text += "." + fraction;
    return text;
}

std::string ThreeDecPlaces(double ALong) { return FormatWithThousands(ALong, 3); }

std::string Int8(double ALong) {
    std::string text;
    if (std::isfinite(ALong)) {
        std::string whole, fraction;
        RoundedDigits(ALong, 0, whole, fraction);
        // The pattern shows no digit for zero.
        if (whole != "0") text = (ALong < 0 ? "-" : "") + whole;
    } else {
        text = NumberText(ALong);
    }
    return PadLeft(text, 8);
}

}  // namespace kestov
