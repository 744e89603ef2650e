#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torvane::setup_rule {

// `text` (UTF-8) with every letter replaced by its simple case folding, so that two names that
// differ only by letter case fold to the same bytes. Folded: ASCII, Latin-1, Latin Extended-A
// (U+0100 to U+017F), Latin Extended Additional (U+1E00 to U+1EFF), the Greek alphabet (U+0386
// to U+03CE), Cyrillic with its supplement (U+0400 to U+052F), Armenian, fullwidth Latin and the
// Kelvin, Ångström and Ohm signs: the letters vendors and administrators write in file names.
// Other characters, and bytes that are not UTF-8, are kept as they are.
std::string foldCase(std::string_view text);

// The number of characters of `text` (UTF-8): its bytes that do not continue a character.
std::size_t characterCount(std::string_view text);

} // namespace torvane::setup_rule
