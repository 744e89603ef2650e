#include "index_link_option.h"

#include <QUrl>

namespace torvane::cli {

std::optional<QString> parseIndexLink(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == u"http" || url.scheme() == u"https";
    if (!url.isValid() || !web || url.host().isEmpty() || url.hasQuery() || url.hasFragment()) {
        return std::nullopt;
    }
    return text.endsWith(u'/') ? text : text + QLatin1Char('/');
}

} // namespace torvane::cli
