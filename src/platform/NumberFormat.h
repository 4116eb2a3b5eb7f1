// Numbers in the forms Kestov writes them, always in the C locale whatever the user's locale:
// the print form of a number written straight into a file (" 5 ", " .25 ", "-3 "), the same with
// no trailing blank (" 5"), the bare digits ("5", ".25", "-3"), and the reading of a decimal number.
#pragma once

#include <string>
#include <string_view>

namespace kestov {

// The digits in the shortest general form (up to 15 significant digits), with a period as the
// decimal mark and no 0 before it: 5 -> "5", 0.25 -> ".25", -0.5 -> "-.5", 1e-05 -> "1E-05".
std::string NumberText(double value);

// The print form: a blank before a number of 0 or more (a minus sign before a negative one),
// the digits, and one blank after: " 5 ", " .25 ", "-3 ".
std::string PrintForm(double value);

// The print form without the blank after: " 5", "-3".
std::string Str(double value);

// Reads a decimal number with a period as the decimal mark at the start of `text`, after leading
// blanks; text after the number is ignored; no number gives 0 (Val).
double Val(std::string_view text);

// True when `text`, trimmed of blanks, is a number in full (sign, digits, one period, exponent).
bool IsNumericText(std::string_view text);

// Rounds to the nearest whole number, a half going to the even neighbour.
long RoundHalfEven(double value);

}  // namespace kestov
