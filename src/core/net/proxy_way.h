#pragma once

#include "text/localized_text.h"

#include <QNetworkProxy>
#include <QString>

namespace torvane {

// One way to a server that the system names: a proxy (NoProxy: directly), spoken to over TLS when
// it is written https:// (for http servers only: Torvane cannot speak TLS inside TLS). Or a proxy
// that Torvane cannot use, with why: a request then fails with that reason rather than go to the
// server another way.
struct ProxyWay {
    ProxyWay(QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::NoProxy), bool tls = false)
        : proxy(std::move(proxy))
        , tls(tls) {}

    // `why` says it with "%1" for the proxy as written and "%2" for `source`, what names it.
    static ProxyWay refused(const LocalizedText& why, QString written, QString source) {
        ProxyWay way;
        way.refusal = &why;
        way.written = std::move(written);
        way.source = std::move(source);
        return way;
    }

    bool operator==(const ProxyWay& other) const {
        return proxy == other.proxy && tls == other.tls && refusal == other.refusal &&
               written == other.written && source == other.source;
    }

    QNetworkProxy proxy;
    bool tls = false;
    const LocalizedText* refusal = nullptr;
    // The proxy as written, without its credentials, and what names it (a variable), when known.
    QString written;
    QString source;
};

} // namespace torvane
