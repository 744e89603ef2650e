#include "net/proxy_environment.h"

#include "text/localized_texts.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

namespace torvane {

namespace {

struct Variable {
    QString name;
    QString value;
};

// The first of these variables that is set and not empty.
Variable firstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty()) {
            return {QString::fromLatin1(name), value};
        }
    }
    return {};
}

// The way a variable names ("host:port", "http://user:password@host:port", "https://…",
// "socks5://…"), or, for a proxy Torvane cannot use, why.
ProxyWay proxyNamed(const Variable& variable) {
    const QString& value = variable.value;
    const QUrl url(value.contains(QStringLiteral("://")) ? value
                                                         : QStringLiteral("http://") + value);
    // Credentials holding "@", "/", "?" or "#" as they are end the address's parts early: the
    // host read is then a piece of them, or nothing.
    const bool credentialsAsTheyAre =
        value.contains(u'@') &&
        (!url.isValid() || url.host().isEmpty() || url.userInfo().isEmpty() || url.hasQuery() ||
         url.hasFragment() || (!url.path().isEmpty() && url.path() != u"/"));
    // Its password is never shown.
    const QString written = url.isValid() && !credentialsAsTheyAre
                                ? url.toDisplayString(QUrl::RemoveUserInfo)
                                : value.section(u'@', -1);
    if (credentialsAsTheyAre) {
        return ProxyWay::refused(texts::proxyCredentialsNotEncoded, written, variable.name);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == u"socks4" || scheme == u"socks4a" || scheme == u"socks") {
        return ProxyWay::refused(texts::proxySpeaksSocks4, written, variable.name);
    }
    const bool known =
        scheme == u"http" || scheme == u"https" || scheme == u"socks5" || scheme == u"socks5h";
    if (!known || !url.isValid() || url.host().isEmpty()) {
        return ProxyWay::refused(texts::proxyOfUnknownKind, written, variable.name);
    }
    const bool socks = scheme.startsWith(u"socks");
    const int defaultPort = socks ? 1080 : scheme == u"https" ? 443 : 80;
    ProxyWay way(QNetworkProxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy,
                               url.host(), static_cast<quint16>(url.port(defaultPort)),
                               url.userName(QUrl::FullyDecoded), url.password(QUrl::FullyDecoded)),
                 scheme == u"https");
    way.written = written;
    way.source = variable.name;
    return way;
}

} // namespace

bool isExemptFromProxy(const QString& noProxy, const QString& host, int port) {
    QString name = host.toLower();
    if (name.startsWith(u'[') && name.endsWith(u']')) {
        name = name.mid(1, name.size() - 2);
    }
    if (name.endsWith(u'.')) {
        name.chop(1);
    }
    const QHostAddress address(name);
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // "name:port" or "[address]:port": that server at that port only.
    static const QRegularExpression withPort(QStringLiteral("^(\\[[^\\]]*\\]|[^:]*):(\\d+)$"));
    for (QString entry : noProxy.toLower().split(separators, Qt::SkipEmptyParts)) {
        if (entry == u"*") {
            return true;
        }
        if (const QRegularExpressionMatch match = withPort.match(entry); match.hasMatch()) {
            if (match.captured(2).toInt() != port) {
                continue;
            }
            entry = match.captured(1);
        }
        if (entry.startsWith(u'[')) {
            entry.remove(u'[').remove(u']');
        }
        const std::pair<QHostAddress, int> network = QHostAddress::parseSubnet(entry);
        if (!network.first.isNull()) {
            // An address, or a network: it speaks of addresses, not of names.
            if (!address.isNull() && (entry.contains(u'/') ? address.isInSubnet(network)
                                                           : address.isEqual(network.first))) {
                return true;
            }
            continue;
        }
        while (entry.startsWith(u'.')) {
            entry.remove(0, 1);
        }
        if (entry.endsWith(u'.')) {
            entry.chop(1);
        }
        if (!entry.isEmpty() && (name == entry || name.endsWith(QString(u'.' + entry)))) {
            return true;
        }
    }
    return false;
}

std::optional<ProxyWay> environmentProxyFor(const QUrl& url) {
    const bool https = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    const Variable named = https
                               ? firstSet({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
                               : firstSet({"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"});
    if (named.value.isEmpty()) {
        return std::nullopt;
    }
    if (isExemptFromProxy(firstSet({"no_proxy", "NO_PROXY"}).value, url.host(),
                          url.port(https ? 443 : 80))) {
        return ProxyWay();
    }
    return proxyNamed(named);
}

} // namespace torvane
