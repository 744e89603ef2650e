#pragma once

#include <optional>

namespace torvane {

// The value of an ASCII hexadecimal digit, either case; nothing for any other character.
constexpr std::optional<int> hexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return std::nullopt;
}

} // namespace torvane
