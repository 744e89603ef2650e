#include "switch_expansion.h"

namespace torvane::install_all {

std::string expandVariables(std::string_view switches, const Environment& environment) {
    std::string expanded;
    std::size_t at = 0;
    while (at < switches.size()) {
        const std::size_t start = switches.find('%', at);
        if (start == std::string_view::npos) {
            break;
        }
        expanded += switches.substr(at, start - at);
        const std::size_t end = switches.find('%', start + 1);
        if (end == std::string_view::npos) {
            at = start;
            break;
        }
        if (end == start + 1) {
            expanded += '%';
            at = end + 1;
            continue;
        }
        const std::string_view name = switches.substr(start + 1, end - start - 1);
        if (const std::optional<std::string> value = environment(name)) {
            expanded += *value;
            at = end + 1;
        } else {
            // The closing % may open the next name, as the interpreter reads it.
            expanded += switches.substr(start, end - start);
            at = end;
        }
    }
    expanded += switches.substr(at);
    return expanded;
}

} // namespace torvane::install_all
