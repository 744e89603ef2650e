#include "index_link_option.h"

#include "state/index_link_validation.h"

namespace torvane::cli {

std::optional<QString> parseIndexLink(const QString& text) {
    if (indexLinkProblem(text)) {
        return std::nullopt;
    }
    return withFinalSlash(text);
}

} // namespace torvane::cli
