// The HTML shading colour code check.
#include "settings/ShadingColorCode.h"

#include "data/TextHelpers.h"
#include "platform/TextEncoding.h"

namespace kestov {

namespace {
bool IsCapitalHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
}  // namespace

bool BadColorCode(const std::string& MyText) {
    if (CharLength(TrimBlanks(MyText)) != 6) return true;
    // The first six characters as typed: a leading blank is among them and makes the code bad.
    if (MyText.size() < 6) return true;
    for (int i = 0; i < 6; ++i)
        if (!IsCapitalHexDigit(MyText[i])) return true;
    return false;
}

}  // namespace kestov
