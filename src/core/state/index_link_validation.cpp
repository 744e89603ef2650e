#include "state/index_link_validation.h"

#include "text/localized_texts.h"

#include <QUrl>

namespace torvane {

const LocalizedText* indexLinkProblem(const QString& link) {
    if (!link.startsWith(u"http://") && !link.startsWith(u"https://")) {
        return &texts::linkShouldStartWithHTTP;
    }
    // A password would be shown and logged with the link.
    if (withoutCredentials(link) != link) {
        return &texts::linkHoldsCredentials;
    }
    const QUrl url(link, QUrl::StrictMode);
    const bool wellFormed = url.isValid() && !url.host().isEmpty() && !url.hasQuery() &&
                            !url.hasFragment() && url.userInfo().isEmpty() &&
                            !link.contains(u' ') && !url.path().contains(QStringLiteral("//"));
    return wellFormed ? nullptr : &texts::linkIsNotValid;
}

QString withoutCredentials(const QString& link) {
    const qsizetype schemeEnd = link.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0) {
        return link;
    }
    const qsizetype authorityStart = schemeEnd + 3;
    qsizetype authorityEnd = authorityStart;
    while (authorityEnd < link.size() && !QStringView(u"/?#").contains(link[authorityEnd])) {
        ++authorityEnd;
    }
    const qsizetype at =
        QStringView(link).sliced(authorityStart, authorityEnd - authorityStart).lastIndexOf(u'@');
    if (at < 0) {
        return link;
    }
    return link.left(authorityStart) + QStringLiteral("***") + link.mid(authorityStart + at);
}

std::optional<QString> indexLinkRefusal(const QString& link, Language language) {
    if (!indexLinkProblem(link)) {
        return std::nullopt;
    }
    const QString shown = QLatin1Char('\'') + withoutCredentials(link) + QLatin1Char('\'');
    if (!link.startsWith(u"http://") && !link.startsWith(u"https://")) {
        return texts::indexLinkNotHttp.get(language).arg(shown);
    }
    const QUrl url(link, QUrl::StrictMode);
    if (withoutCredentials(link) != link) {
        return texts::indexLinkHoldsCredentials.get(language).arg(shown);
    }
    if (url.isValid() && (url.hasQuery() || url.hasFragment())) {
        return texts::indexLinkHoldsQuery.get(language).arg(shown);
    }
    return texts::indexLinkNotValid.get(language).arg(shown);
}

QString withFinalSlash(const QString& link) {
    return link.endsWith(u'/') ? link : link + u'/';
}

} // namespace torvane
