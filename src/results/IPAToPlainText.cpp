// The phonetic-font approximation table and its application to a transcription.
#include "results/IPAToPlainText.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "data/KestovState.h"
#include "platform/TextEncoding.h"

namespace kestov {

namespace {

struct Approximation {
    int code;  // the Windows-1252 code that the phonetic font draws as a symbol
    const char* replacement;
};

// Code 60 (the null symbol "<") is left out here: its replacement is the character of code 216,
// added when the map is built.
constexpr Approximation kTable[] = {
    {34, "1"},  {41, "~"},   {45, "#"},  {47, "?"},  {48, "~"},   {58, "l?"}, {59, "L"},  {62, "."},
    {63, "?"},  {65, "a"},   {66, "B"},  {67, "C"},  {68, "D"},   {69, "E"},  {70, "G"},  {71, "G"},
    {72, "H"},  {73, "I"},   {74, "J"},  {75, "H"},  {76, "L"},   {77, "M"},  {78, "N"},  {79, "O"},
    {80, "O"},  {81, "A"},   {82, "R"},  {83, "S"},  {84, "T"},   {85, "U"},  {86, "V"},  {87, "W"},
    {88, "X"},  {89, "Y"},   {90, "Z"},  {91, "["},  {92, "\\"},  {93, "]"},  {123, "R"}, {124, "'"},
    {125, "R"}, {128, "LM"}, {129, "O"}, {130, "C"}, {132, "||"}, {133, "|"}, {134, "|"}, {135, "0"},
    {138, "]"}, {139, "^"},  {140, "A"}, {141, "O"}, {142, "|"},  {145, "H"}, {146, "|"}, {149, "M"},
    {150, "|"}, {151, "!"},  {154, "L"}, {155, "|"}, {156, "+"},  {158, "#"}, {159, "]"}, {160, "C"},
    {167, "S"}, {168, "R"},  {169, "G"}, {171, "@"}, {172, "U"},  {174, "I"}, {175, "O"}, {178, "N"},
    {179, "?"}, {180, "L"},  {181, "U"}, {184, "F"}, {185, "P"},  {186, "B"}, {189, "Z"}, {190, "J"},
    {191, "O"}, {192, "?"},  {194, "L"}, {195, "^"}, {196, "G"},  {198, "J"}, {199, ","}, {200, "'"},
    {201, "L"}, {204, "/"},  {205, ">"}, {206, "3"}, {207, "Q"},  {210, "R"}, {211, "R"}, {212, "R"},
    {213, "="}, {214, "-"},  {215, "J"}, {216, "^"}, {217, "V"},  {223, "^"}, {226, "~"}, {227, "W"},
    {228, "L"}, {229, "Y"},  {231, "Y"}, {232, "^"}, {234, "D"},  {235, "D"}, {236, "U"}, {237, "v"},
    {238, "H"}, {239, "J"},  {240, "H"}, {241, "L"}, {245, "B"},  {246, "I"}, {247, "N"}, {248, "N"},
    {249, ":"}, {250, "H"},  {251, "K"}, {252, "Z"}, {253, "G"},  {254, "C"}, {255, "T"},
};

// Text in the core is UTF-8, so the table is keyed by the code point that each Windows-1252 code
// stands for.
const std::unordered_map<char32_t, std::string>& ApproximationsByCodePoint() {
    static const std::unordered_map<char32_t, std::string> map = [] {
        std::unordered_map<char32_t, std::string> built;
        for (const Approximation& entry : kTable)
            built[FirstCodePoint(Cp1252Char(entry.code))] = entry.replacement;
        built[FirstCodePoint(Cp1252Char(60))] = Cp1252Char(216);
        return built;
    }();
    return map;
}

// Bytes in the UTF-8 sequence led by `lead`; 1 for a byte that leads none.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

std::string IPAToPlainText(const std::string& symbolTag1, const std::string& text) {
    if (symbolTag1 != "\\ss") return text;
    const auto& map = ApproximationsByCodePoint();
    std::string result;
    result.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t wanted = SequenceLength(lead);
        size_t length = std::min(wanted, text.size() - i);
        std::string_view character(text.data() + i, length);
        // A stray byte that is no whole character is copied as it stands.
        bool whole = length == wanted && (lead < 0x80 || wanted > 1);
        auto found = whole ? map.find(FirstCodePoint(character)) : map.end();
        if (found != map.end())
            result += found->second;
        else
            result += character;
        i += length;
    }
    return result;
}

std::string IPAToPlainText(const KestovState& state, const std::string& text) {
    return IPAToPlainText(state.SymbolTag1, text);
}

}  // namespace kestov
