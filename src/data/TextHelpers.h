// Small text and number helpers shared by the readers, the report writers, the settings writer and
// the learner windows: tab-separated cells, fixed-width fields, number tests, yes/no, the date and
// time of the report headers, and the factorial. All lengths and widths count characters.
#pragma once

#include <string>
#include <string_view>

#include "data/KestovArray.h"

namespace kestov {

class Clock;
struct KestovState;

// The characters before the first TAB; the whole text when it holds no TAB.
std::string TextBeforeTab(std::string_view text);
// The characters after the first TAB (later TABs included); empty when it holds no TAB.
std::string TextAfterTab(std::string_view text);

// `value` followed by blanks up to `length` characters; a longer text is returned whole.
std::string PadToLength(std::string_view value, long length);
// The same rule as PadToLength.
std::string PadRight(std::string_view text, long width);
// `count` blanks; none for a count of 0 or less.
std::string Blanks(long count);

// Blanks in front of `value` up to `width` characters; a longer text is returned whole.
std::string PadLeft(std::string_view value, long width);
// `text` centred in `width` characters, the odd blank going behind; never cut.
std::string CenterInField(std::string_view text, long width);

// The greatest length among array(1 .. upper bound); 0 when there is no such element.
long LengthOfLongestString(const Array1<std::string>& array);

// Empty for 0; otherwise the decimal number, with a leading blank when not negative (" 3", "-2").
std::string BlankIfZero(long value);

// True when the character at `position` (from 1) is a digit 0 to 9; False beyond the end.
bool IsADigit(std::string_view text, long position);
// True when `text`, trimmed of blanks, is digits only (an empty or all-blank text too).
bool IsWholeNumber(std::string_view text);
// Optional minus, digits, and optionally a run of dots followed by at least one digit.
bool IsANumber(std::string_view text);
// Optional minus, digits, and optionally one dot followed by digits (possibly none).
bool IsADecimalNumber(std::string_view text);

// "yes" or "no".
std::string YesOrNo(bool flag);

// The clock's date as m-dd-yyyy (the month without its leading zero): 1-17-2017.
std::string FormattedDate(const Clock& clock);
std::string FormattedDate(const KestovState& state);
// The clock's time on the 12-hour clock as h:mm and "a.m." or "p.m.": 1:45 p.m.
std::string FormattedTime(const Clock& clock);
std::string FormattedTime(const KestovState& state);

// 1 for n < 2; otherwise 2 x 3 x ... x n in double precision; -1 when the product overflows.
double Factorial(long n);

// `text` without the blanks (code 32 only) at both ends.
std::string TrimBlanks(std::string_view text);

// `text` with every occurrence of `what` replaced by `with`, in one pass from left to right that
// does not look again at the text a replacement joins; an empty `what` leaves the text as it is.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

}  // namespace kestov
