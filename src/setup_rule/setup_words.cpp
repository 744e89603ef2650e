/*
 * Looks for known words in the text after a setup's version, to tell its architecture, languages,
 * pre-release state and per-user scope. The searches share wordAt(), which accepts a word only
 * between non-letters, and they expect case-folded text because the word lists are in lower case.
 */
#include "setup_rule/setup_words.h"

#include <array>
#include <initializer_list>

namespace torvane::setup_rule {

namespace {

bool isLetter(char c) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and fail
    // the comparison. The bytes of a character beyond ASCII are each at least 0x80, so looking at
    // one neighbouring byte is enough.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool hasLetterAt(std::string_view text, std::size_t position) {
    return position < text.size() && isLetter(text[position]);
}

// Whether `word` is at `position` as a word of its own.
bool wordAt(std::string_view text, std::size_t position, std::string_view word) {
    // `position` must not exceed the text's size, or substr() throws; the loops that call this
    // stay below it. Near the end substr() returns less than the word, which then compares
    // unequal.
    return text.substr(position, word.size()) == word &&
           (position == 0 || !isLetter(text[position - 1])) &&
           !hasLetterAt(text, position + word.size());
}

bool namesAnyOf(std::string_view text, std::initializer_list<std::string_view> words) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && isLetter(text[i - 1])) {
            continue;
        }
        for (const std::string_view word : words) {
            if (wordAt(text, i, word)) {
                return true;
            }
        }
    }
    return false;
}

struct ArchitectureWord {
    std::string_view word;
    Architecture architecture;
};

// Longer words before the words they start with, so that x86_64 is not read as x86.
constexpr std::array architectureWords{
    ArchitectureWord{"x86_64", Architecture::x64}, ArchitectureWord{"x86-64", Architecture::x64},
    ArchitectureWord{"x64", Architecture::x64},    ArchitectureWord{"amd64", Architecture::x64},
    ArchitectureWord{"win64", Architecture::x64},  ArchitectureWord{"64-bit", Architecture::x64},
    ArchitectureWord{"64bit", Architecture::x64},  ArchitectureWord{"x86", Architecture::x86},
    ArchitectureWord{"win32", Architecture::x86},  ArchitectureWord{"ia32", Architecture::x86},
    ArchitectureWord{"i386", Architecture::x86},   ArchitectureWord{"i686", Architecture::x86},
    ArchitectureWord{"32-bit", Architecture::x86}, ArchitectureWord{"32bit", Architecture::x86},
    ArchitectureWord{"arm64", Architecture::arm},  ArchitectureWord{"aarch64", Architecture::arm},
    ArchitectureWord{"armv7", Architecture::arm},  ArchitectureWord{"arm32", Architecture::arm},
    ArchitectureWord{"arm", Architecture::arm},
};

} // namespace

Architecture architectureNamedIn(std::string_view folded) {
    // The position is the outer loop, so the word found earliest in the name wins whatever its
    // rank in the table: "win32_x64" is x86. The table's order decides only between words that
    // start at the same place.
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (i > 0 && isLetter(folded[i - 1])) {
            continue;
        }
        for (const ArchitectureWord& candidate : architectureWords) {
            if (wordAt(folded, i, candidate.word)) {
                return candidate.architecture;
            }
        }
    }
    return Architecture::unnamed;
}

bool namesPreRelease(std::string_view folded) {
    // A digit is no letter: "beta1" and "rc2" name their words.
    // "prerelease": "pre-release" written as one word.
    return namesAnyOf(folded, {"alpha", "beta", "rc", "pre", "prerelease", "preview", "dev",
                               "nightly", "snapshot", "canary", "insider"});
}

NamedLanguages languagesNamedIn(std::string_view folded) {
    // The values fill NamedLanguages in the order of its fields, French first. Both may be true,
    // as for "fr-en".
    return {namesAnyOf(folded, {"fr", "fra", "french", "francais", "fran\u00E7ais"}),
            namesAnyOf(folded, {"en", "eng", "english"})};
}

bool namesPerUser(std::string_view folded) {
    // "per-user" and "current_user" are found through "user", since '-' and '_' are no letters;
    // written as one word they need entries of their own.
    return namesAnyOf(folded, {"user", "peruser", "currentuser"});
}

} // namespace torvane::setup_rule
