// Text held by Kestov is UTF-8. Input files may be UTF-8 or Windows-1252; this unit turns their bytes
// into UTF-8 and counts, cuts and pads text by characters (code points), not bytes.
#pragma once

#include <string>
#include <string_view>

namespace kestov {

// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The bytes of a file as UTF-8: valid UTF-8 is kept (a leading byte-order mark dropped),
// anything else is decoded as Windows-1252.
std::string DecodeFileBytes(std::string_view bytes);

// The character that Windows-1252 code `code` (0..255) stands for, as UTF-8.
std::string Cp1252Char(int code);

// The UTF-8 form of one Unicode code point.
std::string Utf8FromCodePoint(char32_t codePoint);

// Character-counting equivalents of Len, Left, Right and Mid (1-based start).
long CharLength(std::string_view text);
std::string CharLeft(std::string_view text, long count);
std::string CharRight(std::string_view text, long count);
std::string CharMid(std::string_view text, long start, long count = -1);

// The code point of the first character of `text` (0 for an empty text).
char32_t FirstCodePoint(std::string_view text);

// `text` with A to Z in lower case and every other byte as it is, whatever the locale: keys, labels
// and suffixes are compared so, and the bytes of other characters stay whole UTF-8.
std::string LowerCaseAscii(std::string_view text);

}  // namespace kestov
