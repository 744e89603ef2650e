#pragma once

#include "net/proxy_way.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace torvane {

// The proxy the environment names for a request: `http_proxy` (or `HTTP_PROXY`, which the
// system's own settings read anyway) for http, `https_proxy` or `HTTPS_PROXY` for https, then
// `all_proxy` or `ALL_PROXY`. A proxy written without a scheme or with http:// is an http proxy,
// with https:// an http proxy spoken to over TLS (for http servers: Torvane cannot reach an https
// server through TLS inside TLS), with socks5:// or socks5h:// a SOCKS 5 proxy that looks up the
// server's name itself; its user name and password go with it. `no_proxy` (or `NO_PROXY`) is read
// as curl reads it: the servers reached directly, separated by commas and blanks: "*" for all, a
// host name with its sub-domains (a leading dot changes nothing), an IP address, or a network
// written in CIDR notation, each followed or not by ":port" (then only for that port, as Python
// and Go read it).
//
// Nothing when the environment names no proxy for the request's scheme (the system's settings
// then decide); a direct way when `no_proxy` exempts the server; a refused way, naming the
// variable, for a proxy Torvane cannot use (SOCKS 4, an unknown scheme; TLS to the proxy is
// refused for an https server when the request is made): the request then fails, it never goes
// around the proxy.
std::optional<ProxyWay> environmentProxyFor(const QUrl& url);

// Whether `noProxy`, a `no_proxy` list, exempts `host` at `port` (-1: not known) from the proxy.
bool isExemptFromProxy(const QString& noProxy, const QString& host, int port = -1);

} // namespace torvane
