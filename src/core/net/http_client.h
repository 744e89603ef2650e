#pragma once

#include "net/http_request.h"
#include "net/system_proxies.h"

#include <QHash>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>

class QAbstractSocket;

namespace torvane {

class HttpReply;

// The HTTP/1.1 client of the process, for the index's pages, the packs file and the setups. It
// keeps connections alive from one request to the next, at most `connectionsPerHost` to one
// server at a time (more requests wait their turn, their time-outs not yet running), and carries
// nothing of the program's own between requests (no cookie). It honours the system's proxy
// settings and, outside Windows, the usual proxy environment variables as curl reads them
// (SystemProxies). Bodies are asked for and kept as the server holds them (no content coding).
class HttpClient : public QObject {
    Q_OBJECT
public:
    // As many as a crawl keeps pages in flight (CrawlSettings), and as listing tools use.
    static constexpr int connectionsPerHost = 8;

    explicit HttpClient(QObject* parent = nullptr);
    explicit HttpClient(SystemProxies proxies, QObject* parent = nullptr);
    ~HttpClient() override;

    // Sends the request on the event loop's next turn. The caller owns the reply.
    HttpReply* send(HttpRequest request);

    // The system's proxy settings may have changed: the next requests ask it again.
    void forgetProxies();

private:
    friend class HttpReply;

    struct Route {
        int busy = 0;
        QList<QPointer<HttpReply>> waiting;
        QList<QAbstractSocket*> idle;
    };

    // Where a request for `url` may connect, in the order to try: directly, or through the
    // proxies the system names.
    QList<ProxyWay> proxiesFor(const QUrl& url);
    void markUnreachable(const ProxyWay& way);
    // The connections a request for `url` may share: same scheme, server and proxy.
    QString routeKey(const QUrl& url, const ProxyWay& way) const;
    // Gives `reply` a connection slot of `key` now, or when one frees up.
    void acquire(const QString& key, HttpReply* reply);
    // Frees the slot `reply` held; a reusable connection waits for the next request.
    void release(const QString& key, QAbstractSocket* reusable);
    void forget(const QString& key, HttpReply* reply);
    void dropIdle(QAbstractSocket* socket);

    SystemProxies m_proxies;
    QHash<QString, Route> m_routes;
};

} // namespace torvane
