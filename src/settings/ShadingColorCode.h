// The check of an HTML shading colour code, shared by the HTML options window and the reading of
// the user choices file, which keeps a stored colour only when it passes.
#pragma once

#include <string>

namespace kestov {

// True when `MyText` is not six capital hexadecimal digits (trailing blanks allowed, leading ones
// not); shows no message.
bool BadColorCode(const std::string& MyText);

}  // namespace kestov
