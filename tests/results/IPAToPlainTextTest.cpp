// Plain-text approximations of phonetic-font characters.
#include <gtest/gtest.h>

#include "platform/TextEncoding.h"
#include "results/IPAToPlainText.h"
#include "support/TestState.h"

namespace kestov {
namespace {

const std::string kOn = "\\ss";

TEST(IPAToPlainText, PhoneticFontOffLeavesTextUnchanged) {
    std::string full = "<0AZ" + Cp1252Char(128) + Cp1252Char(216) + Cp1252Char(255);
    EXPECT_EQ(IPAToPlainText("", full), full);
    EXPECT_EQ(IPAToPlainText("\\se", full), full);
    testing::TestState test;
    test.State.SymbolTag1 = "";
    EXPECT_EQ(IPAToPlainText(test.State, full), full);
}

TEST(IPAToPlainText, TableOfCases) {
    struct Case {
        std::string text;
        std::string plain;
    } cases[] = {
        {"", ""},
        {"pa ta", "pa ta"},            // lower-case letters and blanks stay
        {"0123456789", "~123456789"},  // only the digit 0 changes
        {"<", Cp1252Char(216)},        // the null symbol, not looked up again
        {"a<b", "a" + Cp1252Char(216) + "b"},
        {Cp1252Char(216), "^"},
        {Cp1252Char(128), "LM"},  // two characters for one
        {Cp1252Char(132) + "x", "||x"},
        {"\"-/:;>?", "1#?l?L.?"},
        {"AZ[\\]", "aZ[\\]"},
        {"{|}", "R'R"},
        {Cp1252Char(129) + Cp1252Char(141), "OO"},  // codes without a Windows-1252 character
        {Cp1252Char(160) + Cp1252Char(199) + Cp1252Char(237), "C,v"},
        {Cp1252Char(255) + Cp1252Char(245), "TB"},
        {"#$%&'(", "#$%&'("},      // 35 to 40 are not in the table
        {"\xC9\x99", "\xC9\x99"},  // a character outside Windows-1252 stays
        {Cp1252Char(161) + Cp1252Char(170), Cp1252Char(161) + Cp1252Char(170)},
    };
    for (const Case& c : cases) EXPECT_EQ(IPAToPlainText(kOn, c.text), c.plain) << c.text;
    testing::TestState test;
    test.State.SymbolTag1 = kOn;
    EXPECT_EQ(IPAToPlainText(test.State, "<0"), Cp1252Char(216) + "~");
}

TEST(IPAToPlainText, CodesOutsideTheTableAreCopied) {
    std::string unchanged = " #$%&'(^_`~";
    for (char c = 'a'; c <= 'z'; ++c) unchanged += c;
    for (char c = '1'; c <= '9'; ++c) unchanged += c;
    for (int code : {161, 162, 163, 164, 165, 166, 170, 173}) unchanged += Cp1252Char(code);
    EXPECT_EQ(IPAToPlainText(kOn, unchanged), unchanged);
    EXPECT_EQ(IPAToPlainText(kOn, "FKPQ"), "GHOA");  // upper-case letters are table codes
}

}  // namespace
}  // namespace kestov
