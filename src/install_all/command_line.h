#pragma once

#include <string>
#include <string_view>

namespace torvane::install_all {

// One argument of a command line, quoted so that programs built with the usual runtimes read it
// back as it is.
std::wstring quoteArgument(std::wstring_view argument);

} // namespace torvane::install_all
