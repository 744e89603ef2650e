#include "program_name.h"

#include "setup_rule/case_folding.h"

#include <algorithm>

namespace torvane::install_all {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '_' || c == ',' || c == ';' ||
           c == ':';
}

// The name without the text between brackets, each bracket replaced by a blank; an unclosed
// bracket runs to the end.
std::string withoutBrackets(std::string_view name) {
    std::string kept;
    kept.reserve(name.size());
    int depth = 0;
    for (const char c : name) {
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
            kept += ' ';
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            --depth;
            kept += ' ';
        } else if (depth == 0) {
            kept += c;
        }
    }
    return kept;
}

bool isVersionWord(std::string_view word) {
    std::size_t i = word.size() > 1 && word[0] == 'v' ? 1 : 0;
    if (i >= word.size() || !isDigit(word[i])) {
        return false;
    }
    while (i < word.size() && isDigit(word[i])) {
        ++i;
    }
    if (i < word.size() && word[i] == '.') {
        return true;
    }
    return std::all_of(word.begin() + static_cast<std::ptrdiff_t>(i), word.end(),
                       [](char c) { return isDigit(c) || c == '.' || c == '-'; });
}

// A word that says only an architecture or a language ("x64", "64-bit", "fr", "en-US",
// "English") tells nothing of which software a name is.
bool isArchitectureOrLanguageWord(std::string_view folded) {
    const setup_rule::NamedLanguages languages = setup_rule::languagesNamedIn(folded);
    return setup_rule::architectureNamedIn(folded) != setup_rule::Architecture::unnamed ||
           languages.french || languages.english;
}

bool isDash(std::string_view word) {
    // "-", and the en and em dashes in UTF-8.
    return word == "-" || word == "\xE2\x80\x93" || word == "\xE2\x80\x94";
}

} // namespace

std::vector<std::string> programWords(std::string_view name) {
    const std::string text = withoutBrackets(setup_rule::foldCase(name));
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) {
            continue;
        }
        const std::string_view word = std::string_view(text).substr(start, i - start);
        start = i + 1;
        if (!word.empty() && !isDash(word) && !isVersionWord(word) &&
            !isArchitectureOrLanguageWord(word)) {
            words.emplace_back(word);
        }
    }
    return words;
}

bool isProgramOf(std::string_view displayName, std::string_view software) {
    const std::vector<std::string> softwareWords = programWords(software);
    const std::vector<std::string> words = programWords(displayName);
    return !softwareWords.empty() && softwareWords.size() <= words.size() &&
           std::equal(softwareWords.begin(), softwareWords.end(), words.begin());
}

bool architecturesAgree(setup_rule::Architecture program, setup_rule::Architecture setup) {
    using setup_rule::Architecture;
    return program == Architecture::unnamed || setup == Architecture::unnamed || program == setup;
}

} // namespace torvane::install_all
