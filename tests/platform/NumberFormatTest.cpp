// The print form of numbers and the reading of decimal numbers.
#include <gtest/gtest.h>

#include <clocale>

#include "platform/NumberFormat.h"

namespace kestov {
namespace {

// The print form ends in a blank and starts with a blank or a minus sign; the bare form has
// neither blank. No zero stands before the point. 0.1 + 0.2 is slightly more than 0.3 as a double,
// yet prints as .3, and 1E+15 already takes the exponent form.
TEST(NumberFormat, PrintFormTable) {
    struct Case {
        double value;
        const char* print;
        const char* bare;
    } cases[] = {
        {5, " 5 ", "5"},
        {0.25, " .25 ", ".25"},
        {-3, "-3 ", "-3"},
        {0, " 0 ", "0"},
        {-0.5, "-.5 ", "-.5"},
        {1234567, " 1234567 ", "1234567"},
        {0.1 + 0.2, " .3 ", ".3"},
        {1e-5, " 1E-05 ", "1E-05"},
        {0.0001, " .0001 ", ".0001"},
        {1e15, " 1E+15 ", "1E+15"},
        {2.5, " 2.5 ", "2.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintForm(c.value), c.print) << c.value;
        EXPECT_EQ(NumberText(c.value), c.bare) << c.value;
    }
    // Str keeps the leading blank of the print form but not the trailing one.
    EXPECT_EQ(Str(7), " 7");
}

// Reading stops where the number ends, so "7 tokens" gives 7. Text without a leading number gives
// 0, and so do the words for infinity and not-a-number, which the C library's own parsers would
// accept.
TEST(NumberFormat, ValReadsALeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"5", 5},      {"0.5", 0.5}, {"7 tokens", 7}, {"", 0},    {"x", 0},   {"  -2.5", -2.5},
                 {".25", 0.25}, {"3e2", 300}, {"inf", 0},      {"nan", 0}, {"-inf", 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(NumberFormat, IgnoresTheUsersLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed, because the next setlocale call may overwrite the string that old points
    // to.
    std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so skipping here leaves no locale to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale here";
    EXPECT_EQ(PrintForm(0.25), " .25 ");
    EXPECT_DOUBLE_EQ(Val("0.5"), 0.5);
    // The checks above are EXPECTs, which go on after a failure, so the locale is put back for the
    // later tests in any case.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberFormat, RoundsHalvesToEven) {
    // 2.5 lies midway between 2 and 3 and goes to the even 2; 2.6 is no tie and goes to the nearer
    // 3.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

}  // namespace
}  // namespace kestov
