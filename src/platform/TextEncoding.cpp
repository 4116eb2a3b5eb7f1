// UTF-8 validation, Windows-1252 decoding and character-based text cutting.
#include "platform/TextEncoding.h"

#include <array>

namespace kestov {

namespace {

// Windows-1252 codes 128..159 differ from Latin-1; the five undefined ones map to their C1 controls.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Length in bytes of the UTF-8 sequence that starts with `lead`, or 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because a two-byte sequence they led could only hold a value below
    // 0x80, which has a one-byte form. Continuation bytes, 80 to BF, fall through to 0 in the same
    // way.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Byte offset of character number `index` (0-based), or text.size() when beyond the end.
size_t OffsetOfCharacter(std::string_view text, long index) {
    size_t offset = 0;
    while (index > 0 && offset < text.size()) {
        int length = SequenceLength(static_cast<unsigned char>(text[offset]));
        // A byte that cannot lead counts as one character, so the loop moves on even in malformed
        // text.
        offset += length == 0 ? 1 : length;
        --index;
    }
    // A sequence cut off at the end of the text can carry the offset past it; the clamp keeps the
    // result usable in substr.
    return offset < text.size() ? offset : text.size();
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int length = SequenceLength(lead);
        // The length is checked before any continuation byte is read, so a sequence cut off at the
        // end is refused without reading past the view.
        if (length == 0 || i + length > bytes.size()) return false;
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
        }
        // The lead byte alone cannot rule out every bad value, so the second byte is checked too.
        // E0 80 80 has the right shape but would encode 0, and ED A0 80 would encode the surrogate
        // U+D800.
        if (length == 3) {
            unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
            if (lead == 0xE0 && second < 0xA0) return false;   // overlong
            if (lead == 0xED && second >= 0xA0) return false;  // surrogate
        } else if (length == 4) {
            unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
            if (lead == 0xF0 && second < 0x90) return false;   // overlong
            if (lead == 0xF4 && second >= 0x90) return false;  // beyond U+10FFFF
        }
        i += length;
    }
    return true;
}

// The lead byte takes the top bits and each following byte the next six. U+20AC goes through the
// three-byte branch: 2 gives E2, 2 gives 82 and 2C gives AC.
std::string Utf8FromCodePoint(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string Cp1252Char(int code) {
    // Keeps the low eight bits, so 321 is treated as 65 and the table index below stays within 0
    // to 31.
    code &= 0xFF;
    if (code >= 0x80 && code < 0xA0) return Utf8FromCodePoint(kCp1252High[code - 0x80]);
    return Utf8FromCodePoint(static_cast<char32_t>(code));
}

std::string DecodeFileBytes(std::string_view bytes) {
    // The choice is made for the whole file: one malformed sequence sends every byte through
    // Windows-1252. Plain ASCII comes out the same either way.
    if (IsValidUtf8(bytes)) {
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    std::string out;
    // Only an estimate: each byte from 0x80 up grows to two or three bytes, and the string grows
    // further if needed.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char c : bytes) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += Cp1252Char(c);
    }
    return out;
}

long CharLength(std::string_view text) {
    long count = 0;
    // Continuation bytes have the top bits 10, so counting the others counts characters in valid
    // UTF-8: the bytes 61 C3 B1 give 2.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string CharLeft(std::string_view text, long count) {
    if (count <= 0) return {};
    return std::string(text.substr(0, OffsetOfCharacter(text, count)));
}

std::string CharRight(std::string_view text, long count) {
    long length = CharLength(text);
    if (count <= 0) return {};
    if (count >= length) return std::string(text);
    // Skips the characters before the wanted ones: with 5 characters and a count of 2, the cut
    // starts after the third.
    return std::string(text.substr(OffsetOfCharacter(text, length - count)));
}

std::string CharMid(std::string_view text, long start, long count) {
    // A start below 1 moves to the first character without shortening the count. A start past the
    // end gives an offset of text.size(), from which substr returns an empty string.
    if (start < 1) start = 1;
    size_t from = OffsetOfCharacter(text, start - 1);
    if (count < 0) return std::string(text.substr(from));
    // The second offset is measured within the remaining text, so `from` is added to make it an
    // offset in the whole.
    size_t to = from + OffsetOfCharacter(text.substr(from), count);
    return std::string(text.substr(from, to - from));
}

char32_t FirstCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    unsigned char lead = static_cast<unsigned char>(text[0]);
    int length = SequenceLength(lead);
    // A stray or cut-off lead byte is returned as its own value, so the loop below never reads
    // past the text.
    if (length <= 1 || static_cast<size_t>(length) > text.size()) return lead;
    // The mask drops the length marker from the lead byte. For E2 82 AC it is 0x0F, leaving 2; the
    // next bytes make it 0x82 and then 0x20AC.
    char32_t cp = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[k]) & 0x3F);
    return cp;
}

std::string LowerCaseAscii(std::string_view text) {
    std::string lower(text);
    // Bytes of multi-byte characters are 0x80 or above, so they cannot fall in the range A to Z.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace kestov
