#include "program_version.h"

#include "setup_rule/version_order.h"

#include <string>

namespace torvane::install_all {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void dropTrailingZeros(std::vector<std::int64_t>& version) {
    while (version.size() > 1 && version.back() == 0) {
        version.pop_back();
    }
}

} // namespace

std::optional<std::vector<std::int64_t>> readProgramVersion(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) {
        text.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) {
        ++end;
    }
    std::string_view version = text.substr(0, end);
    while (!version.empty() && version.back() == '.') {
        version.remove_suffix(1);
    }
    if (version.empty() || !isDigit(version.front())) {
        return std::nullopt;
    }
    return version_order::parse(version);
}

int compareProgramVersions(std::vector<std::int64_t> a, std::vector<std::int64_t> b,
                           bool windowsInstaller) {
    if (windowsInstaller) {
        a.resize(3, 0);
        b.resize(3, 0);
    }
    dropTrailingZeros(a);
    dropTrailingZeros(b);
    return version_order::compare(a, b);
}

} // namespace torvane::install_all
