#pragma once

#include <string>
#include <string_view>

namespace torvane::install_all {

// The processor a name says a program is built for.
enum class Architecture { unnamed, x64, x86, arm };

// `text` (UTF-8) with its letters in lower case, so that names differing only by case compare
// equal.
std::string foldName(std::string_view text);

// The first architecture `folded` names as a word of its own (x64, amd64, 64-bit; x86, win32,
// 32-bit; arm64, arm...).
Architecture architectureNamedIn(std::string_view folded);

// Whether the word `folded` says only an architecture or a language ("x64", "64-bit", "fr",
// "en-US", "English"), and so tells nothing of which software a name is.
bool isArchitectureOrLanguageWord(std::string_view folded);

} // namespace torvane::install_all
