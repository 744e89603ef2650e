#include "setup_identity.h"

namespace torvane::install_all {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

SetupIdentity identityFromName(std::string_view fileName, std::string_view kitSoftware) {
    const std::string folded = foldName(fileName);
    SetupIdentity identity;
    identity.software = kitSoftware;
    // The first "_" followed by digits and a dot starts the version.
    for (std::size_t at = folded.find('_'); at != std::string::npos;
         at = folded.find('_', at + 1)) {
        std::size_t end = at + 1;
        while (end < folded.size() && (isDigit(folded[end]) || folded[end] == '.')) {
            ++end;
        }
        const std::string_view run = std::string_view(folded).substr(at + 1, end - at - 1);
        if (run.empty() || !isDigit(run[0]) || run.find('.') == std::string_view::npos) {
            continue;
        }
        identity.version = run.substr(0, run.find_last_not_of('.') + 1);
        identity.architecture = architectureNamedIn(std::string_view(folded).substr(end));
        if (identity.software.empty()) {
            const std::size_t start = folded.starts_with("setup_") && at >= 6 ? 6 : 0;
            identity.software = fileName.substr(start, at - start);
        }
        return identity;
    }
    if (identity.software.empty()) {
        const std::size_t extension = fileName.rfind('.');
        identity.software = fileName.substr(0, extension);
    }
    return identity;
}

} // namespace torvane::install_all
