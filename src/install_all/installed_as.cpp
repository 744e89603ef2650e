#include "installed_as.h"

namespace torvane::install_all {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

bool isBracedGuid(std::string_view text) {
    constexpr std::string_view shape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'X' ? !isHexDigit(text[i]) : text[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

InstalledAs readInstalledAs(std::string_view cell) {
    const std::string_view value = trimmed(cell);
    if (value.empty()) {
        return {};
    }
    if (value == "-") {
        return {InstalledAs::Kind::alwaysInstall, {}};
    }
    return {isBracedGuid(value) ? InstalledAs::Kind::windowsInstallerCode
                                : InstalledAs::Kind::displayNameStart,
            std::string(value)};
}

} // namespace torvane::install_all
