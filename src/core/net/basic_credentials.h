#pragma once

#include <QByteArray>
#include <QString>

namespace torvane {

// The value of an Authorization or Proxy-Authorization field for these credentials (Basic).
inline QByteArray basicCredentials(const QString& user, const QString& password) {
    return "Basic " + (user + u':' + password).toUtf8().toBase64();
}

} // namespace torvane
