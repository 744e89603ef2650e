#pragma once

#include "text/language.h"

#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

// The certificate authorities a file holds: PEM (one or more, as a bundle holds them) or DER.
QList<QSslCertificate> certificatesIn(const QString& path);

// Why the file given with --ca-file cannot serve, in `language`; nothing when it holds at least
// one certificate.
std::optional<QString> caFileRefusal(const QString& path, Language language);

// Makes every TLS connection made from now on trust, besides the system's store (on Windows the
// Windows certificate store), the authorities of `caFile` (none when empty) and, outside Windows,
// those of the bundle SSL_CERT_FILE names and of the folders SSL_CERT_DIR names (separated by
// ':'), as OpenSSL's tools read them. Returns, in `language`, what those variables name that
// holds no certificate, each problem a sentence naming the variable.
QStringList trustCertificateAuthorities(const QString& caFile, Language language);

} // namespace torvane
