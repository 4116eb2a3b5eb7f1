// Escaping text from the input file for the HTML output file.
#pragma once

#include <string>

namespace kestov {

// `text` with "&", "<", ">" and the double quote replaced by their HTML character references.
std::string HTMLEscape(const std::string& text);

}  // namespace kestov
