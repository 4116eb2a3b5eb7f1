// Locale-independent number formatting and reading.
#include "platform/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kestov {

std::string NumberText(double value) {
    if (value == 0 || std::isnan(value)) return "0";
    if (std::isinf(value)) return value > 0 ? "1.#INF" : "-1.#INF";
    char buffer[64];
    // The general form with 15 significant digits switches to the exponent form below 1E-4 and
    // from 1E+15 on, as the print operation does; to_chars ignores the locale.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    // The C library writes "0.25"; Kestov's form drops the 0 before the point.
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return text;
}

std::string PrintForm(double value) { return Str(value) + " "; }

std::string Str(double value) {
    std::string digits = NumberText(value);
    return digits[0] == '-' ? digits : " " + digits;
}

namespace {
// from_chars also takes "inf" and "nan"; Kestov's numbers are digits only.
bool StartsLikeADecimalNumber(std::string_view text) {
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.');
}
}  // namespace

double Val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string_view rest = text.substr(i);
    if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
    double value = 0;
    if (!StartsLikeADecimalNumber(rest)) return 0;
    auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    if (result.ec != std::errc()) {
        // from_chars refuses ".5" with a sign in front only through the '+' removed above; a lone
        // "-.5" is accepted. Anything else that is not a number gives 0.
        return 0;
    }
    return value;
}

bool IsNumericText(std::string_view text) {
    size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    size_t end = text.find_last_not_of(' ');
    std::string_view core = text.substr(start, end - start + 1);
    if (!core.empty() && (core[0] == '+' || core[0] == '-')) core.remove_prefix(1);
    if (core.empty() || !StartsLikeADecimalNumber(core)) return false;
    double value = 0;
    auto result = std::from_chars(core.data(), core.data() + core.size(), value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == core.data() + core.size();
}

long RoundHalfEven(double value) { return static_cast<long>(std::nearbyint(value)); }

}  // namespace kestov
