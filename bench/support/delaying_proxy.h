#pragma once

#include <QHostAddress>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <deque>

// A TCP proxy on 127.0.0.1, in a thread of its own, that holds every chunk a client sends for a
// set delay before passing it on to the server, and passes the server's bytes back at once: each
// request then costs one round trip of that delay, as for a file server at another site. TLS goes
// through untouched. A zero delay passes everything on at once.
class DelayingProxy : public QThread {
public:
    DelayingProxy(quint16 upstreamPort, std::chrono::milliseconds delay)
        : m_upstreamPort(upstreamPort)
        , m_delay(delay) {}
    ~DelayingProxy() override {
        quit();
        wait();
    }
    DelayingProxy(const DelayingProxy&) = delete;
    DelayingProxy& operator=(const DelayingProxy&) = delete;

    // Starts the thread; the port it listens on, or 0 when it cannot.
    quint16 listen() {
        start();
        m_ready.acquire();
        return m_port;
    }

protected:
    void run() override {
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, 0)) {
            m_port = server.serverPort();
        }
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* client = server.nextPendingConnection()) {
                new Relay(*this, client);
            }
        });
        m_ready.release();
        exec();
    }

private:
    // One client connection and its own connection to the server.
    class Relay : public QObject {
    public:
        Relay(DelayingProxy& proxy, QTcpSocket* client)
            : QObject(client)
            , m_delay(proxy.m_delay)
            , m_client(client)
            , m_upstream(new QTcpSocket(this)) {
            m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            m_upstream->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            m_timer.setSingleShot(true);
            m_timer.setTimerType(Qt::PreciseTimer);
            connect(&m_timer, &QTimer::timeout, this, &Relay::passHeld);
            connect(m_client, &QTcpSocket::readyRead, this, &Relay::hold);
            connect(m_upstream, &QTcpSocket::readyRead, this,
                    [this] { m_client->write(m_upstream->readAll()); });
            connect(m_upstream, &QTcpSocket::connected, this, &Relay::passHeld);
            connect(m_client, &QTcpSocket::disconnected, this,
                    [this] { m_upstream->disconnectFromHost(); });
            connect(m_upstream, &QTcpSocket::disconnected, this, [this] {
                m_client->write(m_upstream->readAll());
                m_client->disconnectFromHost();
            });
            connect(m_client, &QTcpSocket::disconnected, m_client, &QObject::deleteLater);
            m_upstream->connectToHost(QHostAddress::LocalHost, proxy.m_upstreamPort);
        }

    private:
        using Clock = std::chrono::steady_clock;

        void hold() {
            m_held.push_back({Clock::now() + m_delay, m_client->readAll()});
            passHeld();
        }

        // Passes on every chunk whose delay is over, in order, and waits for the next one.
        void passHeld() {
            if (m_upstream->state() != QAbstractSocket::ConnectedState) {
                return;
            }
            while (!m_held.empty() && m_held.front().due <= Clock::now()) {
                m_upstream->write(m_held.front().bytes);
                m_held.pop_front();
            }
            if (!m_held.empty() && !m_timer.isActive()) {
                m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(m_held.front().due -
                                                                           Clock::now()));
            }
        }

        struct Held {
            Clock::time_point due;
            QByteArray bytes;
        };

        std::chrono::milliseconds m_delay;
        QTcpSocket* m_client;
        QTcpSocket* m_upstream;
        QTimer m_timer;
        std::deque<Held> m_held;
    };

    quint16 m_upstreamPort;
    std::chrono::milliseconds m_delay;
    QSemaphore m_ready;
    quint16 m_port = 0;
};
