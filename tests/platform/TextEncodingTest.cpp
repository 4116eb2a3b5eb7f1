// UTF-8 checks and character-based cutting.
#include <gtest/gtest.h>

#include "platform/TextEncoding.h"

namespace kestov {
namespace {

TEST(TextEncoding, ValidatesUtf8) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("\xC9\x99"));
    // E9 opens a three-byte sequence, so standing alone it lacks its two continuation bytes.
    EXPECT_FALSE(IsValidUtf8("\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));      // cut short
}

TEST(TextEncoding, CountsAndCutsCharacters) {
    // The literal is split because a hex escape takes every hex digit after it: \x99b would read
    // the b as part of the number.
    std::string text =
        "a\xC9\x99"
        "b\xE2\x82\xAC";  // a ə b €
    EXPECT_EQ(CharLength(text), 4);
    EXPECT_EQ(CharLeft(text, 2), "a\xC9\x99");
    EXPECT_EQ(CharRight(text, 1), "\xE2\x82\xAC");
    // Positions count characters from 1: characters 2 and 3 are ə and b, three bytes in all.
    EXPECT_EQ(CharMid(text, 2, 2),
              "\xC9\x99"
              "b");
    EXPECT_EQ(CharMid(text, 3), "b\xE2\x82\xAC");
    EXPECT_EQ(CharMid(text, 9), "");
    EXPECT_EQ(FirstCodePoint("\xC9\x99"), U'\u0259');
}

TEST(TextEncoding, Windows1252Codes) {
    EXPECT_EQ(Cp1252Char(166), "\xC2\xA6");  // broken bar
    EXPECT_EQ(Cp1252Char(174), "\xC2\xAE");
    EXPECT_EQ(Cp1252Char(0x80), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(Cp1252Char('A'), "A");
}

}  // namespace
}  // namespace kestov
