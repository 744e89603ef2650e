#include "socks5_test_proxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <utility>

class Socks5TestProxy::Connection : public QObject {
public:
    Connection(Socks5TestProxy& proxy, QTcpSocket* client)
        : QObject(&proxy)
        , m_proxy(proxy)
        , m_client(client) {
        client->setParent(this);
        connect(client, &QTcpSocket::readyRead, this, &Connection::onClientBytes);
        connect(client, &QTcpSocket::disconnected, this, &Connection::close);
    }

private:
    enum class Step { Greeting, Credentials, Request, Connecting, Relaying };

    void onClientBytes() {
        m_input += m_client->readAll();
        for (;;) {
            const qsizetype before = m_input.size();
            const Step step = m_step;
            switch (m_step) {
            case Step::Greeting:
                readGreeting();
                break;
            case Step::Credentials:
                readCredentials();
                break;
            case Step::Request:
                readRequest();
                break;
            case Step::Connecting:
                return; // the rest goes up once the server is reached
            case Step::Relaying:
                m_upstream->write(std::exchange(m_input, {}));
                return;
            }
            if (m_closed || m_failed || (m_input.size() == before && m_step == step)) {
                return;
            }
        }
    }

    // VER NMETHODS METHODS...
    void readGreeting() {
        if (m_input.size() < 2 || m_input.size() < 2 + static_cast<unsigned char>(m_input[1])) {
            return;
        }
        const QByteArray methods = m_input.mid(2, static_cast<unsigned char>(m_input[1]));
        const bool versionFive = m_input[0] == 5;
        m_input.remove(0, 2 + methods.size());
        const char wanted = m_proxy.m_user.isEmpty() ? 0 : 2;
        if (!versionFive || !methods.contains(wanted)) {
            m_client->write(QByteArray("\x05\xff", 2));
            fail();
            return;
        }
        m_client->write(QByteArray("\x05", 1) + wanted);
        m_step = wanted == 2 ? Step::Credentials : Step::Request;
    }

    // VER ULEN UNAME PLEN PASSWD
    void readCredentials() {
        if (m_input.size() < 2) {
            return;
        }
        const int userLength = static_cast<unsigned char>(m_input[1]);
        if (m_input.size() < 3 + userLength) {
            return;
        }
        const int passwordLength = static_cast<unsigned char>(m_input[2 + userLength]);
        if (m_input.size() < 3 + userLength + passwordLength) {
            return;
        }
        const QByteArray user = m_input.mid(2, userLength);
        const QByteArray password = m_input.mid(3 + userLength, passwordLength);
        m_input.remove(0, 3 + userLength + passwordLength);
        const bool accepted = user == m_proxy.m_user && password == m_proxy.m_password;
        m_client->write(QByteArray("\x01", 1) + (accepted ? '\0' : '\x01'));
        if (!accepted) {
            fail();
            return;
        }
        m_step = Step::Request;
    }

    // VER CMD RSV ATYP DST.ADDR DST.PORT
    void readRequest() {
        if (m_input.size() < 5) {
            return;
        }
        const char type = m_input[3];
        qsizetype addressLength = 0;
        qsizetype at = 4;
        if (type == 1) {
            addressLength = 4;
        } else if (type == 4) {
            addressLength = 16;
        } else if (type == 3) {
            addressLength = static_cast<unsigned char>(m_input[4]);
            at = 5;
        } else {
            reply(8); // address type not supported
            return;
        }
        if (m_input.size() < at + addressLength + 2) {
            return;
        }
        const QByteArray address = m_input.mid(at, addressLength);
        const auto port =
            static_cast<quint16>((static_cast<unsigned char>(m_input[at + addressLength]) << 8) |
                                 static_cast<unsigned char>(m_input[at + addressLength + 1]));
        const bool connectCommand = m_input[1] == 1;
        m_input.remove(0, at + addressLength + 2);
        QString host;
        if (type == 3) {
            host = QString::fromLatin1(address);
        } else if (type == 1) {
            host = QHostAddress(qFromBigEndian<quint32>(address.constData())).toString();
        } else {
            host = QHostAddress(reinterpret_cast<const quint8*>(address.constData())).toString();
        }
        m_proxy.m_requested.append(host + u':' + QString::number(port));
        if (!connectCommand) {
            reply(7); // command not supported
            return;
        }
        if (port == m_proxy.m_refusedPort) {
            reply(m_proxy.m_refusal);
            return;
        }
        m_upstream = new QTcpSocket(this);
        connect(m_upstream, &QTcpSocket::connected, this, [this] {
            m_step = Step::Relaying;
            reply(0);
            if (!m_input.isEmpty()) {
                m_upstream->write(std::exchange(m_input, {}));
            }
        });
        connect(m_upstream, &QTcpSocket::readyRead, this,
                [this] { m_client->write(m_upstream->readAll()); });
        connect(m_upstream, &QTcpSocket::errorOccurred, this, [this] {
            if (m_step == Step::Connecting) {
                reply(5); // connection refused
                return;
            }
            close();
        });
        connect(m_upstream, &QTcpSocket::disconnected, this, &Connection::close);
        m_step = Step::Connecting;
        m_upstream->connectToHost(QHostAddress::LocalHost, port);
    }

    // The answer to the request: 0 when put through, a failure's code otherwise, which closes.
    void reply(char code) {
        m_client->write(QByteArray("\x05", 1) + code + QByteArray("\x00\x01\0\0\0\0\0\0", 8));
        if (code != 0) {
            fail();
        }
    }

    void fail() {
        m_failed = true;
        QTimer::singleShot(200, this, &Connection::close);
    }

    void close() {
        if (m_closed) {
            return;
        }
        m_closed = true;
        if (m_upstream) {
            m_upstream->disconnect(this);
            m_upstream->close();
        }
        m_client->disconnect(this);
        m_client->disconnectFromHost();
        deleteLater();
    }

    Socks5TestProxy& m_proxy;
    QTcpSocket* m_client;
    QTcpSocket* m_upstream = nullptr;
    QByteArray m_input;
    Step m_step = Step::Greeting;
    bool m_closed = false;
    // A failure was answered: the connection closes shortly after, as RFC 1928 asks.
    bool m_failed = false;
};

Socks5TestProxy::Socks5TestProxy(QObject* parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>()) {
    connect(m_server.get(), &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = m_server->nextPendingConnection()) {
            new Connection(*this, client);
        }
    });
    m_server->listen(QHostAddress::LocalHost, 0);
}

Socks5TestProxy::~Socks5TestProxy() = default;

void Socks5TestProxy::requireCredentials(const QString& user, const QString& password) {
    m_user = user.toUtf8();
    m_password = password.toUtf8();
}
