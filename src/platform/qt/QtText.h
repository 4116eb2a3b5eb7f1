// Kestov's UTF-8 strings as the Qt widgets take them.
#pragma once

#include <QString>
#include <string>

namespace kestov {

// `text` (UTF-8) as a QString.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace kestov
