#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real web server serving a folder with its directory listings on 127.0.0.1, started from
// configuration files in a temporary folder and stopped when the object is destroyed.
// Apache and nginx workers run as "nobody": the served folder and every folder above it must be
// world-readable.
class RealServer {
public:
    enum class Kind { Apache, Nginx, Python };

    RealServer(Kind kind, QString documentRoot);
    ~RealServer();
    RealServer(const RealServer&) = delete;
    RealServer& operator=(const RealServer&) = delete;

    static QString kindName(Kind kind);

    // Starts the server on a free port and returns once the port answers. On failure returns
    // false and errorString() tells why, with the end of the server's own output.
    bool start();
    QString errorString() const { return m_error; }

    // Serves https with this certificate and key, from the next start(); nginx only.
    void useTls(QString certificateFile, QString keyFile);

    // Passes every request on to `upstreamLink` instead of serving the folder, as a reverse proxy
    // in front of an application server, compressing what it may on the fly; nginx only, from
    // the next start().
    void proxyTo(QString upstreamLink);

    // "http://127.0.0.1:PORT/", or "https://…" with TLS.
    QString baseLink() const;

private:
    // One attempt on `port`; false when the server could not start there (the port may have been
    // taken between choosing it and binding it).
    bool startOn(quint16 port);
    bool writeConfiguration(quint16 port);
    void stop();
    QString outputTail() const;

    Kind m_kind;
    QString m_documentRoot;
    QString m_certificateFile;
    QString m_keyFile;
    QString m_upstreamLink;
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
