#pragma once

#include <string_view>

namespace torvane::setup_rule {

// Whether the file name `a` comes before `b` (both UTF-8): letter by letter, upper and lower case
// alike, then by their bytes (so by code points). install-all runs a folder's setups in this
// order, and setups the rule ranks alike are told apart by it: unlike a listing's order, it is the
// same whichever server lists them.
bool comesBefore(std::string_view a, std::string_view b);

} // namespace torvane::setup_rule
