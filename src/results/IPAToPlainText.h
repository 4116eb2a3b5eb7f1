// Plain-text approximations of phonetic-font characters, for the files that cannot show the
// phonetic font (the draft and HTML output files and the plain side files).
#pragma once

#include <string>

namespace kestov {

struct KestovState;

// `text` unchanged unless `symbolTag1` is "\ss" (the phonetic font is in use); then every
// character that the phonetic font draws as a symbol is replaced by its plain-text approximation
// (one or two characters), every other character copied.
std::string IPAToPlainText(const std::string& symbolTag1, const std::string& text);

// The same, with the state's SymbolTag1.
std::string IPAToPlainText(const KestovState& state, const std::string& text);

}  // namespace kestov
