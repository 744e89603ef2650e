#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <memory>

// A SOCKS 5 proxy on 127.0.0.1 (port chosen by the system) running on the test's event loop. It
// takes CONNECT requests for a name, an IPv4 or an IPv6 address, and connects to the named port
// of 127.0.0.1 whatever the host, relaying bytes both ways; a port nothing listens on is
// answered "connection refused", as a real proxy answers a server that is down.
class Socks5TestProxy : public QObject {
    Q_OBJECT
public:
    explicit Socks5TestProxy(QObject* parent = nullptr);
    ~Socks5TestProxy() override;

    quint16 port() const { return m_server->serverPort(); }
    // Only clients that give these (username/password authentication) are put through.
    void requireCredentials(const QString& user, const QString& password);
    // Connections to this port are answered with this failure's code (RFC 1928: 2, "connection
    // not allowed by ruleset", as a company's proxy refuses servers outside the list it allows;
    // 1, a general failure; 3, network unreachable; 6, TTL expired).
    void refusePort(quint16 port, char reply = 2) {
        m_refusedPort = port;
        m_refusal = reply;
    }

    // The hosts and ports the clients asked for ("host:port"), in order, whether they were put
    // through or not.
    const QStringList& requested() const { return m_requested; }

private:
    class Connection;

    std::unique_ptr<QTcpServer> m_server;
    QByteArray m_user;
    QByteArray m_password;
    quint16 m_refusedPort = 0;
    char m_refusal = 2;
    QStringList m_requested;
};
