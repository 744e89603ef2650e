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

std::optional<QString> indexLinkRefusal(const QString& link) {
    if (!indexLinkProblem(link)) {
        return std::nullopt;
    }
    const QString shown = QLatin1Char('\'') + withoutCredentials(link) + QLatin1Char('\'');
    if (!link.startsWith(u"http://") && !link.startsWith(u"https://")) {
        return shown + QStringLiteral(" is not an http:// or https:// address");
    }
    const QUrl url(link, QUrl::StrictMode);
    if (withoutCredentials(link) != link) {
        return shown +
               QStringLiteral(" holds a user name or password: an index link cannot, since it is "
                              "shown and logged (serve the index without them, or through a proxy "
                              "that adds them)");
    }
    if (url.isValid() && (url.hasQuery() || url.hasFragment())) {
        return shown + QStringLiteral(" holds a query or a fragment (\"?\" or \"#\"): an index "
                                      "link is the address of a folder");
    }
    return shown +
           QStringLiteral(" is not a valid address (a host is needed; no blank, no empty folder "
                          "name \"//\")");
}

QString withFinalSlash(const QString& link) {
    return link.endsWith(u'/') ? link : link + u'/';
}

} // namespace torvane
