#include "state/index_link_validation.h"

#include "text/localized_texts.h"

#include <QUrl>

namespace torvane {

const LocalizedText* indexLinkProblem(const QString& link) {
    if (!link.startsWith(u"http://") && !link.startsWith(u"https://")) {
        return &texts::linkShouldStartWithHTTP;
    }
    const QUrl url(link, QUrl::StrictMode);
    const bool wellFormed = url.isValid() && !url.host().isEmpty() && !url.hasQuery() &&
                            !url.hasFragment() && url.userInfo().isEmpty() &&
                            !link.contains(u' ') && !url.path().contains(QStringLiteral("//"));
    return wellFormed ? nullptr : &texts::linkIsNotValid;
}

QString withFinalSlash(const QString& link) {
    return link.endsWith(u'/') ? link : link + u'/';
}

} // namespace torvane
