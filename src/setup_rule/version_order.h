#pragma once

// The numeric order of dotted versions, without Qt: install_all.exe, which runs alone in a folder
// of setups, compares the versions in their names with this same code.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace torvane::version_order {

enum class PartError { none, empty, notANumber, tooLarge };

// Reads one part of a version (the text between two dots) into `value`.
template <typename Char>
PartError readPart(std::basic_string_view<Char> part, std::int64_t& value) {
    if (part.empty()) {
        return PartError::empty;
    }
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    value = 0;
    for (const Char c : part) {
        if (c < Char('0') || c > Char('9')) {
            return PartError::notANumber;
        }
        const int digit = static_cast<int>(c - Char('0'));
        if (value > (max - digit) / 10) {
            return PartError::tooLarge;
        }
        value = value * 10 + digit;
    }
    return PartError::none;
}

// The parts of a version as numbers; absent when one of them cannot be read.
template <typename Char>
std::optional<std::vector<std::int64_t>> parse(std::basic_string_view<Char> version) {
    std::vector<std::int64_t> parts;
    parts.reserve(static_cast<size_t>(std::count(version.begin(), version.end(), Char('.'))) + 1);
    size_t start = 0;
    for (size_t i = 0; i <= version.size(); ++i) {
        if (i == version.size() || version[i] == Char('.')) {
            std::int64_t value = 0;
            if (readPart(version.substr(start, i - start), value) != PartError::none) {
                return std::nullopt;
            }
            parts.push_back(value);
            start = i + 1;
        }
    }
    return parts;
}

// -1, 0 or 1 as a is below, equal to or above b: part by part, then the one with fewer parts
// below.
inline int compare(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

} // namespace torvane::version_order
