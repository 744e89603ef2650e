/*
 * Checks how extra certificate authorities become trusted, from --ca-file or from SSL_CERT_FILE
 * and SSL_CERT_DIR, and what the user reads when a certificate or one of these names is no good.
 * Local https servers with the tests' own certificate play the server and the proxy; IndexClient
 * fetches a page through HttpClient, and errorText turns the failure into English and French.
 * trustCertificateAuthorities works on state shared by the whole process, the default TLS
 * configuration, and reads the two variables, so each test starts and ends with these reset.
 */
#include "net/certificate_authorities.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "net/index_client.h"
#include "task_outcome.h"
#include "test_certificates.h"
#include "test_http_server.h"
#include "under_wine.h"

#include <QFile>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

using namespace torvane;

namespace {

// The size is compared as well, so a write cut short fails the test instead of leaving half a
// certificate to be read.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

} // namespace

class TestCertificateAuthorities : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The variables are cleared
    // because one set on the machine would otherwise change what the rows find.
    void init() {
        m_before = QSslConfiguration::defaultConfiguration();
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("SSL_CERT_DIR");
    }
    // Runs after a failed or skipped row too. A failed QVERIFY leaves the test function at once,
    // so restoring at the end of the test itself would be missed, and the added authority would
    // stay trusted in later rows.
    void cleanup() {
        QSslConfiguration::setDefaultConfiguration(m_before);
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("SSL_CERT_DIR");
    }

    // An https server signed by an authority the PC does not know: the failure names the server
    // and says what to do, in both languages; once the authority is given, it is read, and the
    // system's own authorities are still trusted.
    void authorityGiven_data() {
        QTest::addColumn<QString>("given"); // nothing, file (--ca-file), bundle (SSL_CERT_FILE)
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("--ca-file") << "file";
#ifndef Q_OS_WIN
        QTest::newRow("SSL_CERT_FILE") << "bundle";
#endif
    }

    void authorityGiven() {
        QFETCH(QString, given);
        if (underWine()) {
            QSKIP("Wine's Schannel cannot serve the tests' certificate");
        }
        QTemporaryDir folder;
        const QString pem = folder.filePath(QStringLiteral("company.pem"));
        write(pem, testAuthorityPem());
        // The variable has to be set before trustCertificateAuthorities, which looks it up during
        // the call.
        if (given == u"bundle") {
            qputenv("SSL_CERT_FILE", pem.toUtf8());
        }
        // An empty path means that --ca-file was not given: the bundle row then relies on the
        // variable, and the nothing row on the system's authorities alone.
        const QStringList problems =
            trustCertificateAuthorities(given == u"file" ? pem : QString(), Language::English);
        // Having nothing to add is no problem either: the nothing row must also get an empty list,
        // and fails only later, at the connection.
        QVERIFY(problems.isEmpty());
        TestHttpServer server(TestHttpServer::Scheme::Https);
        server.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        HttpClient http;
        IndexClient client(http);

        const auto outcome = runTask(client.getText(server.baseUrl().resolved(QUrl("page/"))));

        if (given == u"nothing") {
            QVERIFY(!outcome.value);
            const QString english = errorText(outcome.error, Language::English);
            // The beginning and the end are checked apart, because the detail between the
            // parentheses is not fixed by this test.
            QVERIFY2(english.startsWith(QStringLiteral("The certificate of 127.0.0.1 is signed by "
                                                       "an authority this PC does not trust (")),
                     qPrintable(english));
            QVERIFY(english.endsWith(QStringLiteral("): install the company's certificate "
                                                    "authority, or give it with --ca-file")));
            const QString french = errorText(outcome.error, Language::French);
            QVERIFY2(french.startsWith(QStringLiteral("Le certificat de 127.0.0.1 est signé par "
                                                      "une autorité à laquelle ce PC ne fait pas "
                                                      "confiance (")),
                     qPrintable(french));
            QVERIFY(french.endsWith(QStringLiteral(" : installez l'autorité de certification de "
                                                   "l'entreprise, ou donnez-la avec --ca-file")));
            return;
        }
        // The page arrives only if the authority just given is trusted, as the nothing row shows
        // that the same request fails without it.
        QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        const QList<QSslCertificate> trusted =
            QSslConfiguration::defaultConfiguration().caCertificates();
        // The new authority must be added to the system's list, not put in its place, or public
        // https servers would stop being accepted.
        for (const QSslCertificate& system : QSslConfiguration::systemCaCertificates()) {
            QVERIFY(trusted.contains(system));
        }
    }

    // A proxy spoken to over TLS whose certificate an unknown authority signed: the failure
    // names the proxy, not the server behind it, and says what to do, in both languages.
    void proxySignedByAnUnknownAuthority() {
        if (underWine()) {
            QSKIP("Wine's Schannel cannot serve the tests' certificate");
        }
        TestHttpServer proxy(TestHttpServer::Scheme::Https);
        proxy.setPage(QStringLiteral("page/"), QStringLiteral("a page"));
        const ProxyWay way(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()),
            true);
        // The same proxy is returned for every address, so the proxy settings of the machine
        // running the test play no part.
        HttpClient http{SystemProxies([way](const QUrl&) { return QList<ProxyWay>{way}; })};
        IndexClient client(http);
        // Names under .invalid never resolve, so only the proxy could answer. The address is plain
        // http, which leaves the proxy's certificate as the only one that can be refused.
        const QUrl url(QStringLiteral("http://index.torvane.invalid/page/"));

        const auto outcome = runTask(client.getText(url));

        QVERIFY(!outcome.value);
        const QString english = errorText(outcome.error, Language::English);
        // The proxy is named with its port, where the message about a server gives the host alone.
        QVERIFY2(english.startsWith(QStringLiteral("The certificate of the proxy 127.0.0.1:%1 is "
                                                   "signed by an authority this PC does not "
                                                   "trust (")
                                        .arg(proxy.port())),
                 qPrintable(english));
        QVERIFY(english.endsWith(QStringLiteral("): install the company's certificate authority, "
                                                "or give it with --ca-file")));
        const QString french = errorText(outcome.error, Language::French);
        QVERIFY2(french.startsWith(QStringLiteral("Le certificat du proxy 127.0.0.1:%1 est signé "
                                                  "par une autorité à laquelle ce PC ne fait pas "
                                                  "confiance (")
                                       .arg(proxy.port())),
                 qPrintable(french));
        // The connection must end at the proxy's certificate, before a request is handed to it.
        QCOMPARE(proxy.proxiedRequests(), 0);
    }

    // What --ca-file and the variables name that holds no authority is said, naming it, in
    // both languages.
    void unusableNames_data() {
        // Null and empty differ here: QByteArray() makes no file at all, while QByteArray("")
        // makes a file of zero bytes.
        QTest::addColumn<QByteArray>("bytes"); // of the file; null: none
        QTest::addColumn<QString>("refusal");  // of --ca-file; empty: none
        QTest::addColumn<QString>("frenchRefusal");
        QTest::newRow("PEM") << testAuthorityPem() << QString() << QString();
        QTest::newRow("DER") << QSslCertificate(testAuthorityPem()).toDer() << QString()
                             << QString();
        // The same authority twice in one file is accepted like a single one.
        QTest::newRow("a bundle of two")
            << testAuthorityPem() + "\n" + testAuthorityPem() << QString() << QString();
        QTest::newRow("no certificate")
            << QByteArray("hello\n") << "--ca-file %1 holds no certificate (PEM or DER)"
            << "--ca-file %1 ne contient aucun certificat (PEM ou DER)";
        QTest::newRow("empty") << QByteArray("") << "--ca-file %1 holds no certificate (PEM or DER)"
                               << "--ca-file %1 ne contient aucun certificat (PEM ou DER)";
        // The text stops after the colon because the reason that follows is left open; this is why
        // the test compares with startsWith.
        QTest::newRow("missing") << QByteArray() << "--ca-file %1 cannot be read: "
                                 << "--ca-file %1 ne peut pas être lu : ";
    }

    void unusableNames() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QFETCH(QString, frenchRefusal);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("company.pem"));
        if (!bytes.isNull()) {
            write(path, bytes);
        }
        const std::optional<QString> refused = caFileRefusal(path, Language::English);
        // A refusal is expected exactly when the row gives a text, so usable files must return no
        // value.
        QCOMPARE(refused.has_value(), !refusal.isEmpty());
        if (refused) {
            QVERIFY2(refused->startsWith(refusal.arg(path)), qPrintable(*refused));
            const std::optional<QString> french = caFileRefusal(path, Language::French);
            QVERIFY(french);
            QVERIFY2(french->startsWith(frenchRefusal.arg(path)), qPrintable(*french));
        }
#ifndef Q_OS_WIN
        // Both variables are set at once, one to the file and the other to its folder, so a bad
        // row must yield two problems, the file's first. For the missing row the folder is empty,
        // and the variables get the same "holds no certificate" text, unlike --ca-file, which
        // tells an unreadable file from one without certificates.
        qputenv("SSL_CERT_FILE", path.toUtf8());
        qputenv("SSL_CERT_DIR", folder.path().toUtf8());
        const QStringList expected =
            refusal.isEmpty()
                ? QStringList()
                : QStringList{QStringLiteral("SSL_CERT_FILE names %1, which holds no certificate")
                                  .arg(path),
                              QStringLiteral("SSL_CERT_DIR names %1, which holds no certificate")
                                  .arg(folder.path())};
        QCOMPARE(trustCertificateAuthorities({}, Language::English), expected);
        const QStringList expectedInFrench =
            refusal.isEmpty()
                ? QStringList()
                : QStringList{QStringLiteral("SSL_CERT_FILE désigne %1, qui ne contient aucun "
                                             "certificat")
                                  .arg(path),
                              QStringLiteral("SSL_CERT_DIR désigne %1, qui ne contient aucun "
                                             "certificat")
                                  .arg(folder.path())};
        // A second call in the same process must report the same again: two problems for a bad
        // row, and none for a good one whose authority was already added.
        QCOMPARE(trustCertificateAuthorities({}, Language::French), expectedInFrench);
#endif
    }

private:
    // The default TLS configuration as it was before the current row, put back by cleanup().
    QSslConfiguration m_before;
};

QTEST_GUILESS_MAIN(TestCertificateAuthorities)
#include "test_certificate_authorities.moc"
