// Tab-separated cells, fixed-width fields, number tests, yes/no, date and time, factorial.
#include "data/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/KestovState.h"
#include "platform/Clock.h"
#include "platform/TextEncoding.h"

namespace kestov {

namespace {

// Supplies small helpers that cut tab-separated text, pad it to a width, test it for numbers and
// format dates and times. The padding functions get their spaces from Blanks and measure text with
// CharLength instead of its size in bytes. The functions keep no state of their own; the date and
// time ones read the clock they are given, and their overloads for the program state just pass its
// clock on.
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

std::string Blanks(long count) {
    // A negative count gives an empty text, so the padding functions can pass width minus length
    // unchecked, and a text that is too long comes back whole.
    return count > 0 ? std::string(static_cast<size_t>(count), ' ') : std::string();
}

std::string TextBeforeTab(std::string_view text) {
    size_t tab = text.find('\t');
    return std::string(tab == std::string_view::npos ? text : text.substr(0, tab));
}

std::string TextAfterTab(std::string_view text) {
    size_t tab = text.find('\t');
    // "a" and "a" followed by a tab both give an empty rest.
    return tab == std::string_view::npos ? std::string() : std::string(text.substr(tab + 1));
}

std::string PadToLength(std::string_view value, long length) {
    return std::string(value) + Blanks(length - CharLength(value));
}

std::string PadRight(std::string_view text, long width) { return PadToLength(text, width); }

std::string PadLeft(std::string_view value, long width) {
    return Blanks(width - CharLength(value)) + std::string(value);
}

std::string CenterInField(std::string_view text, long width) {
    long d = width - CharLength(text);
    if (d <= 0) return std::string(text);
    // Integer division puts the odd blank behind the text.
    return Blanks(d / 2) + std::string(text) + Blanks(d - d / 2);
}

long LengthOfLongestString(const Array1<std::string>& array) {
    long longest = 0;
    for (long i = 1; i <= array.UBound(); ++i) longest = std::max(longest, CharLength(array(i)));
    return longest;
}

std::string BlankIfZero(long value) {
    if (value == 0) return {};
    // A positive number gets a blank where a negative one has its sign: 5 becomes " 5" and -5
    // stays "-5".
    return value > 0 ? " " + std::to_string(value) : std::to_string(value);
}

bool IsADigit(std::string_view text, long position) {
    if (position < 1 || position > CharLength(text)) return false;
    std::string character = CharMid(text, position, 1);
    // The size test rejects a character that takes more than one byte.
    return character.size() == 1 && IsDigitChar(character[0]);
}

bool IsWholeNumber(std::string_view text) {
    std::string trimmed = TrimBlanks(text);
    // A text of blanks only passes, because all_of is true for an empty range; a sign or a point
    // fails.
    return std::all_of(trimmed.begin(), trimmed.end(), IsDigitChar);
}

bool IsANumber(std::string_view text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    while (i < text.size() && text[i] == '.') ++i;
    // A point must be followed by a digit, so "3." fails here although IsADecimalNumber accepts
    // it; ".5" passes in both.
    if (i == text.size()) return false;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    return i == text.size();
}

bool IsADecimalNumber(std::string_view text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    ++i;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    return i == text.size();
}

std::string YesOrNo(bool flag) { return flag ? "yes" : "no"; }

std::string FormattedDate(const Clock& clock) {
    DateTime now = clock.Now();
    std::string text = TwoDigits(now.Month) + "-" + TwoDigits(now.Day) + "-" + std::to_string(now.Year);
    // Only the month loses its leading zero: month 3 and day 7 start the text as "3-07-".
    if (!text.empty() && text[0] == '0') text.erase(0, 1);
    return text;
}

std::string FormattedDate(const KestovState& state) { return FormattedDate(state.Outside.TheClock); }

std::string FormattedTime(const Clock& clock) {
    DateTime now = clock.Now();
    // Hours 0 and 12 both give 0 here and are shown as 12; hour 13 becomes 1.
    int hour = now.Hour % 12;
    if (hour == 0) hour = 12;
    std::string designator = now.Hour < 12 ? "AM" : "PM";
    std::string text = TwoDigits(hour) + ":" + TwoDigits(now.Minute) + " " + designator;
    if (text[0] == '0') text.erase(0, 1);
    // Swaps the last two letters, so "9:05 AM" becomes "9:05 a.m.".
    if (designator == "AM") return text.substr(0, text.size() - 2) + "a.m.";
    if (designator == "PM") return text.substr(0, text.size() - 2) + "p.m.";
    return {};
}

std::string FormattedTime(const KestovState& state) { return FormattedTime(state.Outside.TheClock); }

double Factorial(long n) {
    if (n < 2) return 1;
    double product = 1;
    for (long factor = 2; factor <= n; ++factor) {
        product *= static_cast<double>(factor);
        // Returns -1 as the sign of overflow. A double still holds the factorial of 170, but not
        // that of 171.
        if (std::isinf(product)) return -1;
    }
    return product;
}

std::string TrimBlanks(std::string_view text) {
    // Only the blank character is trimmed; tabs stay.
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(start, end - start + 1));
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    // An empty search text would be found at every position without moving start, and the loop
    // would not end.
    if (what.empty()) return std::string(text);
    std::string result;
    size_t start = 0;
    while (true) {
        // The search runs over the original text, so inserted text is not searched again:
        // replacing "a" by "aa" in "aa" gives "aaaa".
        const size_t found = text.find(what, start);
        if (found == std::string_view::npos) break;
        result.append(text, start, found - start);
        result.append(with);
        start = found + what.size();
    }
    result.append(text, start, std::string_view::npos);
    return result;
}

}  // namespace kestov
