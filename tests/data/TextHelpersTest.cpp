// The shared text and number helpers: cells, fixed-width fields, number tests, date, time, factorial.
#include <gtest/gtest.h>

#include <cmath>

#include "data/TextHelpers.h"
#include "support/TestState.h"

namespace kestov {
namespace {

// Pins the exact results of the shared text and number helpers, with each expected value written
// out as a literal. Larger groups run through tables whose loops use EXPECT, so a failing row does
// not hide the rows after it, and most print the input that failed. UTF-8 strings with multi-byte
// letters hold the helpers to counting characters instead of bytes. The date and time cases read a
// fixed clock, given directly or through the test state, so the results do not depend on when the
// tests run.
TEST(TextHelpers, TextBeforeAndAfterTab) {
    struct Case {
        const char* text;
        const char* before;
        const char* after;
    } cases[] = {
        {"abc", "abc", ""},       {"\tabc", "", "abc"}, {"abc\t", "abc", ""},
        {"a\tb\tc", "a", "b\tc"}, {"", "", ""},         {"\t\t", "", "\t"},
    };
    // Only the first tab splits: "a\tb\tc" gives "a" and "b\tc", so repeated calls can peel off
    // one cell at a time. "abc" and "abc\t" give the same pair, so the two results cannot tell
    // whether a tab was there.
    for (const Case& c : cases) {
        EXPECT_EQ(TextBeforeTab(c.text), c.before) << c.text;
        EXPECT_EQ(TextAfterTab(c.text), c.after) << c.text;
    }
}

TEST(TextHelpers, PaddingCountsCharactersAndNeverCuts) {
    struct Case {
        const char* text;
        long width;
        const char* right;
        const char* left;
    } cases[] = {
        {"ab", 5, "ab   ", "   ab"},
        {"abc", 3, "abc", "abc"},
        {"abcdef", 3, "abcdef", "abcdef"},
        {"", 2, "  ", "  "},
        {"ab", -1, "ab", "ab"},
        {"\xC3\xA9t\xC3\xA9", 5, "\xC3\xA9t\xC3\xA9  ", "  \xC3\xA9t\xC3\xA9"},  // "été": 3 characters
    };
    // "été" takes five bytes but three characters, so width 5 must add two blanks; a count of
    // bytes would add none.
    for (const Case& c : cases) {
        EXPECT_EQ(PadToLength(c.text, c.width), c.right) << c.text;
        EXPECT_EQ(PadRight(c.text, c.width), c.right) << c.text;
        EXPECT_EQ(PadLeft(c.text, c.width), c.left) << c.text;
    }
}

TEST(TextHelpers, CenterInFieldPutsTheOddBlankBehind) {
    // Five blanks are left over: two go in front and three behind.
    EXPECT_EQ(CenterInField("ab", 7), "  ab   ");
    EXPECT_EQ(CenterInField("abc", 7), "  abc  ");
    EXPECT_EQ(CenterInField("abc", 3), "abc");
    EXPECT_EQ(CenterInField("abcd", 2), "abcd");
    EXPECT_EQ(CenterInField("\xC9\x99", 4), " \xC9\x99  ");  // one character (schwa)
}

TEST(TextHelpers, LengthOfLongestStringSkipsElementZero) {
    Array1<std::string> names(3);
    names(0) = "much longer than the rest";
    names(1) = "ab";
    names(2) = "\xC3\xA9\xC3\xA9\xC3\xA9";  // three characters, six bytes
    names(3) = "abcd";
    // Element 0 has 25 characters and is passed over. "abcd" wins with 4; counted in bytes,
    // element 2 would win with 6.
    EXPECT_EQ(LengthOfLongestString(names), 4);
    EXPECT_EQ(LengthOfLongestString(Array1<std::string>(0)), 0);
    EXPECT_EQ(LengthOfLongestString(Array1<std::string>()), 0);
}

TEST(TextHelpers, BlankIfZero) {
    // A positive number keeps a blank where the minus sign would stand, while zero gives an empty
    // string without that blank.
    EXPECT_EQ(BlankIfZero(0), "");
    EXPECT_EQ(BlankIfZero(3), " 3");
    EXPECT_EQ(BlankIfZero(-2), "-2");
    EXPECT_EQ(BlankIfZero(1234), " 1234");
}

TEST(TextHelpers, IsADigit) {
    // Positions start at 1, and a position before or past the text gives false instead of failing.
    EXPECT_TRUE(IsADigit("a7b", 2));
    EXPECT_FALSE(IsADigit("a7b", 1));
    EXPECT_FALSE(IsADigit("a7b", 4));
    EXPECT_FALSE(IsADigit("a7b", 0));
    EXPECT_TRUE(
        IsADigit("\xC3\xA9"
                 "5",
                 2));  // positions count characters
}

TEST(TextHelpers, NumberTestsTable) {
    struct Case {
        const char* text;
        bool whole, number, decimal;
    } cases[] = {
        {"", true, false, false},       {"   ", true, false, false},  {"42", true, true, true},
        {" 42 ", true, false, false},   {"-", false, true, true},     {"-3", false, true, true},
        {".", false, false, true},      {".5", false, true, true},    {"5.", false, false, true},
        {"1.5", false, true, true},     {"-1.5", false, true, true},  {"1..5", false, true, false},
        {"1.2.3", false, false, false}, {"--1", false, false, false}, {"+1", false, false, false},
        {"1e5", false, false, false},   {"1 5", false, false, false}, {"x", false, false, false},
    };
    // The three tests do not nest, so one cannot replace another: " 42 " passes only
    // IsWholeNumber, "1..5" only IsANumber, and "5." only IsADecimalNumber.
    for (const Case& c : cases) {
        EXPECT_EQ(IsWholeNumber(c.text), c.whole) << "IsWholeNumber(\"" << c.text << "\")";
        EXPECT_EQ(IsANumber(c.text), c.number) << "IsANumber(\"" << c.text << "\")";
        EXPECT_EQ(IsADecimalNumber(c.text), c.decimal) << "IsADecimalNumber(\"" << c.text << "\")";
    }
}

TEST(TextHelpers, YesOrNo) {
    EXPECT_EQ(YesOrNo(true), "yes");
    EXPECT_EQ(YesOrNo(false), "no");
}

TEST(TextHelpers, FormattedDateAndTimeFromTheClock) {
    struct Case {
        DateTime when;
        const char* date;
        const char* time;
    } cases[] = {
        {{2017, 1, 17, 9, 7, 0}, "1-17-2017", "9:07 a.m."},
        {{2017, 3, 5, 13, 45, 0}, "3-05-2017", "1:45 p.m."},
        {{2017, 10, 12, 0, 5, 0}, "10-12-2017", "12:05 a.m."},
        {{2017, 12, 1, 12, 0, 0}, "12-01-2017", "12:00 p.m."},
        {{2026, 7, 9, 23, 59, 0}, "7-09-2026", "11:59 p.m."},
        {{2026, 7, 9, 10, 30, 0}, "7-09-2026", "10:30 a.m."},
    };
    // Hours 0 and 12 both print as 12, and 13 prints as 1. Days and minutes are padded to two
    // digits, months and hours are not.
    for (const Case& c : cases) {
        testing::FixedClock clock;
        clock.When = c.when;
        EXPECT_EQ(FormattedDate(clock), c.date);
        EXPECT_EQ(FormattedTime(clock), c.time);
    }
    // These literals depend on the moment a fresh TestState starts with, so changing that default
    // breaks them.
    testing::TestState test;
    EXPECT_EQ(FormattedDate(test.State), "1-17-2017");
    EXPECT_EQ(FormattedTime(test.State), "2:05 p.m.");
}

TEST(TextHelpers, Factorial) {
    EXPECT_EQ(Factorial(-5), 1);
    EXPECT_EQ(Factorial(0), 1);
    EXPECT_EQ(Factorial(1), 1);
    EXPECT_EQ(Factorial(5), 120);
    // 20! fits a double exactly, so equality is fair here; 170! is compared as a ratio because its
    // last digits are rounded.
    EXPECT_EQ(Factorial(20), 2432902008176640000.0);
    EXPECT_NEAR(Factorial(170) / 7.257415615307994e306, 1.0, 1e-12);
    // 171! is about 1.24e309, beyond the largest double, so -1 reports the overflow; no real
    // factorial is negative.
    EXPECT_EQ(Factorial(171), -1);
    EXPECT_EQ(Factorial(1000), -1);
}

TEST(TextHelpers, TrimBlanksTrimsOnlyBlanks) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    // Tabs must survive trimming, as they separate cells.
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
}

}  // namespace
}  // namespace kestov
