#pragma once

#include "setup_rule/setup_words.h"

#include <string>
#include <string_view>
#include <vector>

namespace torvane::install_all {

// The words a program's name is compared on: letter case folded; bracketed text, versions (a
// word that starts with digits, or "v" and digits, then a dot or nothing but digits, dots and
// dashes: "24.08", "v2.1", "2015-2022"), architecture and language words and lone dashes left out.
// Words are separated by blanks, "_", ",", ";" and ":". "7-Zip 24.08 (x64)" gives {"7-zip"}.
std::vector<std::string> programWords(std::string_view name);

// Whether the program Windows lists as `displayName` is `software` (a software's name as the
// packs file or a setup's file name writes it): its words begin with the software's. A software
// whose name leaves no word is no program's.
bool isProgramOf(std::string_view displayName, std::string_view software);

// Whether the architectures a program and a setup name agree: when both name one, it is the same.
bool architecturesAgree(setup_rule::Architecture program, setup_rule::Architecture setup);

} // namespace torvane::install_all
