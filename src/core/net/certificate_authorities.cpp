/*
 * Reads certificates from files and adds them to Qt's process-wide default TLS configuration. The
 * check of a user's file and the loading of it both go through certificatesIn(), so they agree on
 * what counts as a certificate. Loading gathers the authorities from every source into one list
 * and installs it in a single step, which reaches only connections that take up the default
 * configuration afterwards.
 */
#include "net/certificate_authorities.h"

#include "text/localized_texts.h"

#include <QDir>
#include <QFile>
#include <QSslConfiguration>

namespace torvane {

QList<QSslCertificate> certificatesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    QList<QSslCertificate> certificates = QSslCertificate::fromData(bytes, QSsl::Pem);
    // DER is tried only when the PEM reading finds nothing.
    if (certificates.isEmpty()) {
        certificates = QSslCertificate::fromData(bytes, QSsl::Der);
    }
    certificates.removeIf([](const QSslCertificate& certificate) { return certificate.isNull(); });
    return certificates;
}

std::optional<QString> caFileRefusal(const QString& path, Language language) {
    if (path.isEmpty()) {
        return texts::caFileNeedsFile.get(language);
    }
    // Opened here for errorString(): certificatesIn() returns the same empty list for an
    // unreadable file as for one without certificates.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return texts::caFileCannotBeRead.get(language).arg(path, file.errorString());
    }
    if (certificatesIn(path).isEmpty()) {
        return texts::caFileHoldsNoCertificate.get(language).arg(path);
    }
    return std::nullopt;
}

// The language serves the variables, which Windows does not read.
QStringList trustCertificateAuthorities(const QString& caFile, [[maybe_unused]] Language language) {
    QList<QSslCertificate> added;
    QStringList problems;
    // A file that yields nothing is not reported in the result; caFileRefusal() words that case.
    if (!caFile.isEmpty()) {
        added += certificatesIn(caFile);
    }
#ifndef Q_OS_WIN
    // Qt reads the system's folders of authorities, not the variables OpenSSL's tools honour.
    if (const QString bundle = qEnvironmentVariable("SSL_CERT_FILE"); !bundle.isEmpty()) {
        const QList<QSslCertificate> found = certificatesIn(bundle);
        if (found.isEmpty()) {
            problems << texts::certificateVariableHoldsNone.get(language).arg(
                QStringLiteral("SSL_CERT_FILE"), bundle);
        }
        added += found;
    }
    const QStringList folders =
        qEnvironmentVariable("SSL_CERT_DIR").split(u':', Qt::SkipEmptyParts);
    // A folder is judged as a whole: files without certificates are passed over as long as one
    // beside them holds some. Subfolders are not entered.
    for (const QString& folder : folders) {
        QList<QSslCertificate> found;
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
        for (const QFileInfo& file : files) {
            found += certificatesIn(file.filePath());
        }
        if (found.isEmpty()) {
            problems << texts::certificateVariableHoldsNone.get(language).arg(
                QStringLiteral("SSL_CERT_DIR"), folder);
        }
        added += found;
    }
#endif
    // With nothing to add, the default configuration stays untouched, and so does Qt's loading on
    // demand.
    if (added.isEmpty()) {
        return problems;
    }
    // Named authorities replace Qt's reading of the system's store on demand: the store's are
    // kept by reading them all.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(tls.caCertificates() + QSslConfiguration::systemCaCertificates() + added);
    QSslConfiguration::setDefaultConfiguration(tls);
    return problems;
}

} // namespace torvane
