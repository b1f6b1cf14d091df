#pragma once
// U("…"): the one spelling of a text literal, in every layer. The source files
// are UTF-8, so a plain narrow literal carries Korean text as it is written.
#include <QString>

namespace platform {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace platform
