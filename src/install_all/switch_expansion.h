#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvane::install_all {

// The value of an environment variable of the run, absent when it has none of that name.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

// `switches` with each %NAME% replaced by that variable's value and each %% by one %, as the
// command interpreter expands a command line; a %NAME% the environment lacks, and a % that starts
// no pair, stay as written.
std::string expandVariables(std::string_view switches, const Environment& environment);

} // namespace torvane::install_all
