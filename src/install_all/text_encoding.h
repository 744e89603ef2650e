#pragma once

#include <string>
#include <string_view>

namespace torvane::install_all {

// Whether `text` is well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
bool isUtf8(std::string_view text);

// `text` read as Windows-1252, in UTF-8; its five unassigned bytes become U+FFFD.
std::string windows1252ToUtf8(std::string_view text);

// `text` itself when it is UTF-8, read as Windows-1252 otherwise: UTF-8 in either case.
std::string asUtf8(std::string_view text);

} // namespace torvane::install_all
