#pragma once

#include <string>
#include <string_view>

namespace torvane::install_all {

// Windows' UTF-16 and the UTF-8 of the kit, the log and the report.
std::string toUtf8(std::wstring_view text);
std::wstring toWide(std::string_view text);

} // namespace torvane::install_all
