#include "net/proxy_environment.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

namespace torvane {

namespace {

// The first of these variables that is set and not empty.
QString firstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString value = qEnvironmentVariable(name).trimmed();
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

// The proxy a variable names ("host:port", "http://user:password@host:port", "socks5://…"), or
// nothing when Torvane cannot use it.
std::optional<QNetworkProxy> proxyNamed(const QString& value) {
    const QUrl url(value.contains(QStringLiteral("://")) ? value
                                                         : QStringLiteral("http://") + value);
    const QString scheme = url.scheme().toLower();
    QNetworkProxy::ProxyType type = QNetworkProxy::HttpProxy;
    if (scheme == u"socks5" || scheme == u"socks5h") {
        type = QNetworkProxy::Socks5Proxy;
    } else if (scheme != u"http") {
        return std::nullopt;
    }
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return QNetworkProxy(
        type, url.host(),
        static_cast<quint16>(url.port(type == QNetworkProxy::HttpProxy ? 80 : 1080)),
        url.userName(QUrl::FullyDecoded), url.password(QUrl::FullyDecoded));
}

} // namespace

bool isExemptFromProxy(const QString& noProxy, const QString& host) {
    QString name = host.toLower();
    if (name.startsWith(u'[') && name.endsWith(u']')) {
        name = name.mid(1, name.size() - 2);
    }
    if (name.endsWith(u'.')) {
        name.chop(1);
    }
    const QHostAddress address(name);
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (QString entry : noProxy.toLower().split(separators, Qt::SkipEmptyParts)) {
        if (entry == u"*") {
            return true;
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

std::optional<QNetworkProxy> environmentProxyFor(const QUrl& url) {
    const bool https = url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    const QString named = https ? firstSet({"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
                                : firstSet({"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"});
    if (named.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QNetworkProxy> proxy = proxyNamed(named);
    if (!proxy) {
        return std::nullopt;
    }
    if (isExemptFromProxy(firstSet({"no_proxy", "NO_PROXY"}), url.host())) {
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    return proxy;
}

} // namespace torvane
