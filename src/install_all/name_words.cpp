#include "name_words.h"

#include <array>

namespace torvane::install_all {

namespace {

struct ArchitectureWord {
    std::string_view word;
    Architecture architecture;
};

// Longer words before the words they start with, so that x86_64 is not read as x86.
constexpr std::array architectureWords{
    ArchitectureWord{"x86_64", Architecture::x64},  ArchitectureWord{"x86-64", Architecture::x64},
    ArchitectureWord{"x64", Architecture::x64},     ArchitectureWord{"amd64", Architecture::x64},
    ArchitectureWord{"win64", Architecture::x64},   ArchitectureWord{"64-bit", Architecture::x64},
    ArchitectureWord{"64bit", Architecture::x64},   ArchitectureWord{"x86", Architecture::x86},
    ArchitectureWord{"win32", Architecture::x86},   ArchitectureWord{"i386", Architecture::x86},
    ArchitectureWord{"i686", Architecture::x86},    ArchitectureWord{"32-bit", Architecture::x86},
    ArchitectureWord{"32bit", Architecture::x86},   ArchitectureWord{"arm64", Architecture::arm},
    ArchitectureWord{"aarch64", Architecture::arm}, ArchitectureWord{"arm", Architecture::arm},
};

constexpr std::array languageWords{std::string_view("fr"),     std::string_view("fra"),
                                   std::string_view("french"), std::string_view("francais"),
                                   std::string_view("en"),     std::string_view("eng"),
                                   std::string_view("english")};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool wordAt(std::string_view text, std::size_t position, std::string_view word) {
    return text.substr(position, word.size()) == word &&
           (position == 0 || !isLetter(text[position - 1])) &&
           (position + word.size() >= text.size() || !isLetter(text[position + word.size()]));
}

} // namespace

std::string foldName(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

Architecture architectureNamedIn(std::string_view folded) {
    for (std::size_t i = 0; i < folded.size(); ++i) {
        for (const ArchitectureWord& candidate : architectureWords) {
            if (wordAt(folded, i, candidate.word)) {
                return candidate.architecture;
            }
        }
    }
    return Architecture::unnamed;
}

bool isArchitectureOrLanguageWord(std::string_view folded) {
    if (architectureNamedIn(folded) != Architecture::unnamed) {
        return true;
    }
    for (std::size_t i = 0; i < folded.size(); ++i) {
        for (const std::string_view word : languageWords) {
            if (wordAt(folded, i, word)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace torvane::install_all
