#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

// "http://127.0.0.1:PORT/" for a port nothing listens on: connections to it are refused.
inline QString unreachableLink() {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
}
