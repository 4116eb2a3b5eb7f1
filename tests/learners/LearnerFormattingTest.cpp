// The learners' number formats: thousands separators, rounding, signs and widths.
#include <gtest/gtest.h>

#include "learners/LearnerFormatting.h"

namespace kestov {
namespace {

// Pins the exact text that the learners' number formats give for chosen values. Rounding comes
// before grouping, so 999.9996 gains a separator and becomes 1,000.000, and exact halves go away
// from zero: 2.5 gives 3 and -2.5 gives -3.
TEST(LearnerFormatting, FormatWithThousands) {
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    } cases[] = {
        {1234.5678, 3, "1,234.568"},
        {0.5, 3, "0.500"},
        {-2, 3, "-2.000"},
        {1e6, 3, "1,000,000.000"},
        {-0.25, 3, "-0.250"},
        {0, 3, "0.000"},
        {999.9996, 3, "1,000.000"},
        {1234567.4, 0, "1,234,567"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {2.675, 2, "2.67"},  // stored below 2.675
        {123, 1, "123.0"},
        {0.0000123456789, 10, "0.0000123457"},
        {12345678901234.0, 0, "12,345,678,901,234"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Text, FormatWithThousands(c.Value, c.Decimals)) << c.Value;
}

// ThreeDecPlaces agrees with FormatWithThousands at 3 decimals. Int8 pads on the left to 8
// characters and leaves zero blank; nine digits simply run past the width.
TEST(LearnerFormatting, ThreeDecPlacesAndInt8) {
    EXPECT_EQ("1,234.568", ThreeDecPlaces(1234.5678));
    EXPECT_EQ("0.500", ThreeDecPlaces(0.5));
    EXPECT_EQ("-2.000", ThreeDecPlaces(-2));
    EXPECT_EQ("1,000,000.000", ThreeDecPlaces(1000000));
    EXPECT_EQ("      12", Int8(12));
    EXPECT_EQ("        ", Int8(0));
    EXPECT_EQ("     -12", Int8(-12));
    EXPECT_EQ("       3", Int8(2.5));
    EXPECT_EQ("123456789", Int8(123456789));  // never cut
}

}  // namespace
}  // namespace kestov
