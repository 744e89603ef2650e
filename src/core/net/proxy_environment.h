#pragma once

#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <optional>

namespace torvane {

// The proxy the environment names for a request: `http_proxy` (or `HTTP_PROXY`, which the
// system's own settings read anyway) for http, `https_proxy` or `HTTPS_PROXY` for https, then
// `all_proxy` or `ALL_PROXY`; a proxy address without a scheme is an http proxy, and its user name
// and password go with it. `no_proxy` (or `NO_PROXY`) is read as curl reads it: the servers reached
// directly, separated by commas and blanks: "*" for all, a host name with its sub-domains (a
// leading dot changes nothing), an IP address, or a network written in CIDR notation.
//
// Nothing when the environment names no proxy for the request's scheme, or one Torvane cannot
// use (the system's settings then decide); QNetworkProxy::NoProxy when `no_proxy` exempts the
// server.
std::optional<QNetworkProxy> environmentProxyFor(const QUrl& url);

// Whether `noProxy`, a `no_proxy` list, exempts `host` from the proxy.
bool isExemptFromProxy(const QString& noProxy, const QString& host);

} // namespace torvane
