#include "cli_runner.h"
#include "installer_samples.h"
#include "language_rows.h"
#include "signing_keys.h"
#include "test_certificates.h"
#include "test_http_server.h"
#include "under_wine.h"
#include "unreachable_link.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

namespace {

void serveWorkedExample(TestHttpServer& server) {
    server.setListing({}, {"?C=N;O=D", "Resources/", "softwares_setups/", "Setup_Foo_1.9.exe",
                           "Setup_Foo_1.10.exe", "Setup_Bar%20Pro_2.0.msi", "Notes&amp;Tips.txt"});
    server.setListing("Resources/",
                      {"/", "packs.csv", "Setup_Torvane_1.2.0.exe", "Setup_Torvane_1.3.0.exe"});
    server.setListing("softwares_setups/", {"Setup_Hidden_1.0.exe"});
    server.setFile("Resources/packs.csv",
                   "Software;Base;Dev;Office;Extra\n"
                   "Foo;x;;X\n"
                   "Bar Pro;;x\n"
                   "Notes&Tips.txt [Unversioned];x\n"
                   "Baz [beta];x;x\n",
                   "text/csv");
}

// One software's setups as vendors name them: a beta, an ARM build, a French and an English one,
// an older one in lower case.
void serveOneSoftware(TestHttpServer& server) {
    const QStringList setups{"Setup_Foo_4.2.0_beta_x64.msi", "Setup_Foo_4.2.0_x64.msi",
                             "Setup_Foo_4.2.0_arm64.msi",    "setup_foo_4.1_x64.msi",
                             "Setup_Foo_4.2.0_x64_fr.msi",   "Setup_Foo_4.2.0_x64_en-US.msi",
                             "Setup_Foo_4.0_x86.msi"};
    server.setListing({}, QStringList{"Resources/"} + setups);
    server.setListing("Resources/", {"packs.csv"});
    server.setFile("Resources/packs.csv", "Software;Base\nFoo;x\n", "text/csv");
    for (const QString& setup : setups) {
        server.setFile(setup, msiSample());
    }
}

} // namespace

class TestCliCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workedExampleAsJson() {
        TestHttpServer server;
        serveWorkedExample(server);

        const CliRun run = runCli({"catalogue", "--index-link", server.baseLink(), "--json"});

        QCOMPARE(run.exitCode, 0);
        QFile expected(QStringLiteral(TORVANE_WORKED_EXAMPLE));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()),
                 QJsonDocument::fromJson(expected.readAll()));

        // The packs file is asked for once, with the index.
        QCOMPARE(server.requestCount("GET", "Resources/packs.csv"), 1);
        static const QRegularExpression logLine(
            QStringLiteral("^\\[(FINEST|FINE|INFO|WARNING|SEVERE)\\] "
                           "\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?\\]: "));
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines) {
            QVERIFY2(logLine.match(line).hasMatch(), qPrintable(line));
        }
        QVERIFY(lines.first().endsWith(QStringLiteral("]: Parsing...")));
        QVERIFY(lines.last().endsWith(QStringLiteral("]: Update available to version 1.3.0")));
    }

    // On Windows, each software's installed version, as install_all.exe finds it among the
    // programs Windows lists: an Uninstall entry of the user's, written in this PC's registry.
    void installedOnThisPc() {
#ifndef Q_OS_WIN
        QSKIP("Only Windows lists its installed programs");
#else
        QSettings entry(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
                                       "CurrentVersion\\Uninstall\\TorvaneTestFoo"),
                        QSettings::NativeFormat);
        entry.setValue(QStringLiteral("DisplayName"), QStringLiteral("Foo 1.9 (x64)"));
        entry.setValue(QStringLiteral("DisplayVersion"), QStringLiteral("1.9"));
        entry.sync();
        TestHttpServer server;
        serveWorkedExample(server);

        const CliRun json = runCli({"catalogue", "--index-link", server.baseLink(), "--json"});
        const CliRun table = runCli({"catalogue", "--index-link", server.baseLink()});
        entry.remove(QString());
        entry.sync();

        QCOMPARE(json.exitCode, 0);
        QMap<QString, QJsonValue> installed;
        for (const QJsonValue software :
             QJsonDocument::fromJson(json.out.toUtf8())["softwares"].toArray()) {
            installed.insert(software["name"].toString(), software["installed"]);
        }
        QCOMPARE(installed.value(QStringLiteral("Foo")).toString(), QStringLiteral("1.9"));
        QVERIFY(installed.value(QStringLiteral("Bar Pro")).isNull());
        const QStringList lines = table.out.split(u'\n');
        QVERIFY2(lines.size() > 2, qPrintable(table.out));
        QCOMPARE(lines[0].simplified(), QStringLiteral("SOFTWARE SETUP SHA-256 INSTALLED PACKS"));
        QCOMPARE(lines[1].simplified(),
                 QStringLiteral("Foo Setup_Foo_1.10.exe no 1.9 Base, Office"));
        QCOMPARE(lines[2].simplified(), QStringLiteral("Bar Pro Setup_Bar Pro_2.0.msi no - Dev"));
#endif
    }

    void tableForPeople() {
        TestHttpServer server;
        serveWorkedExample(server);
        const CliRun run = runCli({"catalogue", "--index-link", server.baseLink()});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(u'\n');
        QVERIFY2(lines.size() > 6, qPrintable(run.out));
        QCOMPARE(lines[1].simplified(), QStringLiteral("Foo Setup_Foo_1.10.exe no Base, Office"));
        QCOMPARE(lines[4].simplified(), QStringLiteral("Baz (not found on the index) - Base, Dev"));
        QVERIFY(run.out.contains(
            QStringLiteral("\n4 software, 3 found on the index, 0 with its SHA-256\n")));
        QVERIFY(run.out.contains(QStringLiteral("Packs: Base, Dev, Office\n")));
        QVERIFY(run.out.contains(QStringLiteral("Update: Resources/Setup_Torvane_1.3.0.exe\n")));
    }

    // A software the index does not have is said so in the system's language.
    void tableSaysNotFoundInTheSystemsLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("English") << "en_US.UTF-8"
                                 << "Baz (not found on the index) - Base, Dev";
        QTest::newRow("French") << "fr_FR.UTF-8"
                                << "Baz (introuvable sur l'index) - Base, Dev";
    }

    void tableSaysNotFoundInTheSystemsLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, line);
        SKIP_LANGUAGE_ROW_ON_WINDOWS(language != u"en_US.UTF-8");
        TestHttpServer server;
        serveWorkedExample(server);
        const CliRun run =
            runCli({"catalogue", "--index-link", server.baseLink()}, {.language = language});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(u'\n');
        QVERIFY2(lines.size() > 6, qPrintable(run.out));
        QCOMPARE(lines[4].simplified(), line);
    }

    // Columns line up on a terminal whatever the names' scripts: a wide character takes two
    // columns, a combining accent none.
    void tableLinesUpWideNames() {
        TestHttpServer server;
        server.setListing({}, {"Resources/", "Setup_%E6%97%A5%E6%9C%AC%E8%AA%9E_1.0.exe",
                               "Setup_Editor_2.0.exe", "Setup_Cafe%CC%81_1.0.exe"});
        server.setListing("Resources/", {"packs.csv"});
        server.setFile("Resources/packs.csv",
                       "Software;Base\n\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e;x\nEditor;x\n"
                       "Cafe\xcc\x81;x\n",
                       "text/csv; charset=utf-8");
        const CliRun run = runCli({"catalogue", "--index-link", server.baseLink()});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(u'\n');
        QVERIFY2(lines.size() > 4, qPrintable(run.out));
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{
                     QStringLiteral("SOFTWARE  SETUP                 SHA-256  PACKS"),
                     QStringLiteral(
                         "\u65e5\u672c\u8a9e    Setup_\u65e5\u672c\u8a9e_1.0.exe  no       Base"),
                     QStringLiteral("Editor    Setup_Editor_2.0.exe  no       Base"),
                     QStringLiteral("Cafe\u0301      Setup_Cafe\u0301_1.0.exe    no       Base"),
                 }));
    }

    // The SHA-256 the index's checksums give a setup is in the JSON and marked in the table; with
    // --index-key the checksums must be signed by that key, and a setup they leave out is not
    // offered, saying why.
    void checksumsOfTheSetups_data() {
        QTest::addColumn<bool>("keyed");
        QTest::newRow("unsigned, no key") << false;
        QTest::newRow("signed, --index-key") << true;
    }

    void checksumsOfTheSetups() {
        QFETCH(bool, keyed);
        skipWithoutMinisign();
        SigningKeys company(QStringLiteral("company"));
        TestHttpServer server;
        serveWorkedExample(server);
        const QByteArray digest(64, 'c');
        const QByteArray sums = digest + "  Setup_Foo_1.10.exe\n" + digest + "  Notes&Tips.txt\n";
        server.setFile("Resources/SHA256SUMS", sums, "text/plain");
        server.setFile("Resources/SHA256SUMS.minisig",
                       company.sign(sums, QStringLiteral("SHA256SUMS"), false), "text/plain");
        QStringList arguments{"catalogue", "--index-link", server.baseLink()};
        if (keyed) {
            arguments << "--index-key" << company.keyLine();
        }

        const CliRun json = runCli(arguments + QStringList{"--json"});
        const CliRun table = runCli(arguments);

        QCOMPARE(json.exitCode, 0);
        QStringList read;
        for (const QJsonValue software :
             QJsonDocument::fromJson(json.out.toUtf8())["softwares"].toArray()) {
            read << software["name"].toString() + u' ' +
                        software["indexPath"].toString(QStringLiteral("null")) + u' ' +
                        software["sha256"].toString(QStringLiteral("null"));
        }
        const QString bar = keyed ? QStringLiteral("Bar Pro null null")
                                  : QStringLiteral("Bar Pro Setup_Bar Pro_2.0.msi null");
        QCOMPARE(read, (QStringList{"Foo Setup_Foo_1.10.exe " + digest, bar,
                                    "Notes&Tips.txt Notes&Tips.txt " + digest, "Baz null null"}));
        QCOMPARE(table.exitCode, 0);
        const QStringList lines = table.out.split(u'\n');
        QCOMPARE(lines[1].simplified(), QStringLiteral("Foo Setup_Foo_1.10.exe yes Base, Office"));
        QCOMPARE(lines[2].simplified(),
                 keyed ? QStringLiteral("Bar Pro (Setup_Bar Pro_2.0.msi is not listed in the "
                                        "index's signed checksums) - Dev")
                       : QStringLiteral("Bar Pro Setup_Bar Pro_2.0.msi no Dev"));
        QVERIFY2(table.out.contains(QStringLiteral("\n4 software, %1 found on the index, 2 with "
                                                   "its SHA-256\n")
                                        .arg(keyed ? 2 : 3)),
                 qPrintable(table.out));
        QCOMPARE(server.requestCount("GET", "Resources/SHA256SUMS.minisig"), keyed ? 2 : 0);
    }

    // A checksums file whose lines name none of the setups is told on standard error and in the
    // JSON, in the system's language, and the catalogue is read all the same.
    void checksumsThatCheckNothingAreWarned_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("warning");
        QTest::newRow("English")
            << "en_US.UTF-8"
            << "No line of Resources/SHA256SUMS names a setup of the index: no "
               "setup is checked against it";
        QTest::newRow("French") << "fr_FR.UTF-8"
                                << "Aucune ligne de Resources/SHA256SUMS ne nomme un setup de "
                                   "l'index : aucun setup n'est vérifié avec";
    }

    void checksumsThatCheckNothingAreWarned() {
        QFETCH(QString, language);
        QFETCH(QString, warning);
        SKIP_LANGUAGE_ROW_ON_WINDOWS(language != u"en_US.UTF-8");
        TestHttpServer server;
        serveWorkedExample(server);
        server.setFile("Resources/SHA256SUMS", QByteArray(64, 'c') + "  Resources/packs.csv\n",
                       "text/plain");
        const QStringList arguments{"catalogue", "--index-link", server.baseLink()};

        const CliRun table = runCli(arguments, {.language = language});
        const CliRun json = runCli(arguments + QStringList{"--json"}, {.language = language});

        QCOMPARE(table.exitCode, 0);
        QVERIFY2(table.err.contains(QStringLiteral(": ") + warning + u'\n'), qPrintable(table.err));
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8())["warnings"].toArray(),
                 QJsonArray{warning});
        QVERIFY2(json.err.contains(warning), qPrintable(json.err));
    }

    // The key is checked before the index is read.
    void indexKeyThatIsNoKey() {
        TestHttpServer server;
        const CliRun run = runCli(
            {"catalogue", "--index-link", server.baseLink(), "--index-key", "RWQ-not-a-key"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("torvane-cli: --index-key is not a minisign "
                                                   "public key")),
                 qPrintable(run.err));
        QCOMPARE(server.totalRequests(), 0);
    }

    void updateCheck_data() {
        QTest::addColumn<QStringList>("setups");
        QTest::addColumn<QJsonValue>("updateSetupName");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("up to date")
            << QStringList{"Setup_Torvane_1.2.0.exe", "Setup_Torvane_1.2.1.exe"}
            << QJsonValue(QJsonValue::Null)
            << "[FINE] No update available, last version found is 1.2.1";
        QTest::newRow("newer msi")
            << QStringList{"Setup_Torvane_1.3.0.msi", "Setup_Torvane_1.2.0.exe"}
            << QJsonValue("Resources/Setup_Torvane_1.3.0.msi")
            << "[FINE] Update available to version 1.3.0";
        QTest::newRow("absent") << QStringList{} << QJsonValue(QJsonValue::Null)
                                << "[SEVERE] Cannot found Setup_Torvane_X.X.X on index";
    }

    void updateCheck() {
        QFETCH(QStringList, setups);
        QFETCH(QJsonValue, updateSetupName);
        QFETCH(QString, logLine);
        TestHttpServer server;
        server.setListing({}, {"Resources/"});
        server.setListing("Resources/", setups << "packs.csv");
        server.setFile("Resources/packs.csv", "Software;Base\n");
        const CliRun run = runCli({"catalogue", "--index-link", server.baseLink(), "--json"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("updateSetupName"),
                 updateSetupName);
        const QString level = logLine.section(u' ', 0, 0);
        const QString message = logLine.section(u' ', 1);
        static const QRegularExpression time(QStringLiteral(" \\[[^\\]]+\\]: "));
        QVERIFY2(run.err.split(u'\n')
                     .replaceInStrings(time, QStringLiteral(" "))
                     .contains(level + u' ' + message),
                 qPrintable(run.err));
    }

    void failures_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << "refused" << 3 << "Error: "
                                 << "Connection refused";
        QTest::newRow("packs file missing") << "no packs" << 3 << "Error: "
                                            << "HTTP status 404";
        QTest::newRow("mark beyond the header") << "bad mark" << 3 << "Error: "
                                                << "a mark in column 3";
        QTest::newRow("empty packs file") << "empty packs" << 0 << ""
                                          << "";
        QTest::newRow("binary packs file") << "binary packs" << 3 << "Error: "
                                           << "is binary data, not text";
        QTest::newRow("listing page of 50 MB") << "huge root" << 3 << "Error: "
                                               << "is larger than";
        QTest::newRow("in French") << "french" << 3 << "Erreur : "
                                   << "Connection refused";
    }

    void failures() {
        QFETCH(QString, fault);
        QFETCH(int, exitCode);
        QFETCH(QString, prefix);
        QFETCH(QString, reason);
        TestHttpServer server;
        serveWorkedExample(server);
        QString link = server.baseLink();
        QString language = QStringLiteral("en_US.UTF-8");
        SKIP_LANGUAGE_ROW_ON_WINDOWS(fault == u"french");
        if (fault == u"refused" || fault == u"french") {
            link = unreachableLink();
            if (fault == u"french") {
                language = QStringLiteral("fr_CA.UTF-8");
            }
        } else if (fault == u"no packs") {
            server.remove("Resources/packs.csv");
        } else if (fault == u"bad mark") {
            server.setFile("Resources/packs.csv", "S;A\nFoo;x;x\n");
        } else if (fault == u"empty packs") {
            server.setFile("Resources/packs.csv", "");
        } else if (fault == u"binary packs") {
            server.setFile("Resources/packs.csv", QByteArray("S;A\nFoo;x\0\0\x01", 13));
        } else if (fault == u"huge root") {
            server.setFile({}, QByteArray(50 * 1024 * 1024, 'a'), "text/html");
        }

        const CliRun run = runCli({"catalogue", "--index-link", link}, {.language = language});

        QCOMPARE(run.exitCode, exitCode);
        if (exitCode == 0) {
            return;
        }
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.last().startsWith(prefix) && lines.last().contains(reason),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("]: Error while refreshing: ")),
                 qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // no_proxy in the forms curl reads: the index it names is read directly, any other through
    // the proxy.
    void noProxyForms_data() {
        QTest::addColumn<QString>("noProxy");
        QTest::addColumn<bool>("direct");
        QTest::newRow("every server") << "*" << true;
        QTest::newRow("blanks around entries") << " other.invalid , 127.0.0.1 " << true;
        QTest::newRow("a network") << "10.0.0.0/8,127.0.0.0/8" << true;
        QTest::newRow("another network") << "10.0.0.0/8" << false;
        QTest::newRow("another domain") << ".invalid" << false;
    }

    void noProxyForms() {
#ifdef Q_OS_WIN
        QSKIP("Windows takes its proxy from its own settings, not from the environment");
#else
        QFETCH(QString, noProxy);
        QFETCH(bool, direct);
        TestHttpServer index;
        serveWorkedExample(index);
        TestHttpServer proxy;
        serveWorkedExample(proxy);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("http_proxy"), proxy.baseLink());
        environment.insert(QStringLiteral("no_proxy"), noProxy);

        const CliRun run =
            runCli({"catalogue", "--index-link", index.baseLink()}, {.environment = environment});

        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(proxy.totalRequests() == 0, direct);
        QCOMPARE(index.totalRequests() == 0, !direct);
#endif
    }

    // A proxy that fails is named, with what it did, in the user's language: neither the index
    // nor the PC's connection is blamed.
    void proxyFailuresNameTheProxy_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason"); // %1: the proxy's host and port
        const QString english = QStringLiteral("en_US.UTF-8");
        const QString french = QStringLiteral("fr_CA.UTF-8");
        QTest::newRow("refused") << "refused" << english
                                 << "Error: The proxy %1 refused the connection";
        QTest::newRow("refused, in French")
            << "refused" << french << "Erreur : Le proxy %1 a refusé la connexion";
        QTest::newRow("asks for credentials")
            << "credentials" << english << "Error: The proxy %1 asks for credentials";
        QTest::newRow("asks for credentials, in French")
            << "credentials" << french << "Erreur : Le proxy %1 demande des identifiants";
        QTest::newRow("broken off")
            << "closed" << english << "Error: The proxy %1 broke off the connection";
    }

    void proxyFailuresNameTheProxy() {
#ifdef Q_OS_WIN
        QSKIP("Windows takes its proxy from its own settings, not from the environment");
#else
        QFETCH(QString, fault);
        QFETCH(QString, language);
        QFETCH(QString, reason);
        TestHttpServer proxy;
        QString proxyLink = proxy.baseLink();
        if (fault == u"refused") {
            proxyLink = unreachableLink();
        } else if (fault == u"credentials") {
            proxy.setFault({}, TestHttpServer::Fault{
                                   .status = 407,
                                   .extraHeaders = {"Proxy-Authenticate: Basic realm=\"proxy\""}});
        } else {
            proxy.setFault({}, TestHttpServer::Fault{.resetConnection = true});
        }
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("http_proxy"), proxyLink);
        environment.insert(QStringLiteral("no_proxy"), QString());

        const CliRun run = runCli({"catalogue", "--index-link", "http://torvane-index.invalid/"},
                                  {.language = language, .environment = environment});

        QCOMPARE(run.exitCode, 3);
        const QString named = QUrl(proxyLink).authority();
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.last(),
                 reason.arg(named) + QStringLiteral(" (http://torvane-index.invalid/)"));
        for (const char* blamed : {"connected to the internet", "connecté à internet"}) {
            QVERIFY2(!run.err.contains(QString::fromUtf8(blamed)), qPrintable(run.err));
        }
#endif
    }

    // An https index signed by a company's own authority is read once that authority is given,
    // with --ca-file or as OpenSSL's tools take it (SSL_CERT_FILE, SSL_CERT_DIR); until then the
    // failure says what to do.
    void companyAuthority_data() {
        QTest::addColumn<QString>("given"); // nothing, pem, der, empty, missing, file, folder
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // on standard error
        const QString english = QStringLiteral("en_US.UTF-8");
        QTest::newRow("not given")
            << "nothing" << english << 3
            << "Error: The certificate of 127.0.0.1 is signed by an authority this PC does not "
               "trust (";
        QTest::newRow("not given, in French")
            << "nothing"
            << "fr_CA.UTF-8" << 3
            << "Erreur : Le certificat de 127.0.0.1 est signé par une autorité à laquelle ce PC "
               "ne fait pas confiance (";
        QTest::newRow("--ca-file, PEM") << "pem" << english << 0 << "";
        QTest::newRow("--ca-file, DER") << "der" << english << 0 << "";
        QTest::newRow("--ca-file of no certificate")
            << "empty" << english << 2 << "holds no certificate (PEM or DER)";
        QTest::newRow("--ca-file of no certificate, in French")
            << "empty"
            << "fr_FR.UTF-8" << 2 << "ne contient aucun certificat (PEM ou DER)";
        QTest::newRow("--ca-file missing") << "missing" << english << 2 << "cannot be read";
        QTest::newRow("--ca-file missing, in French")
            << "missing"
            << "fr_FR.UTF-8" << 2 << "ne peut pas être lu : ";
        QTest::newRow("SSL_CERT_FILE") << "file" << english << 0 << "";
        QTest::newRow("SSL_CERT_DIR") << "folder" << english << 0 << "";
        QTest::newRow("SSL_CERT_DIR, in French") << "folder"
                                                 << "fr_FR.UTF-8" << 0 << "";
    }

    void companyAuthority() {
        QFETCH(QString, given);
        QFETCH(QString, language);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
#ifdef Q_OS_WIN
        if (given == u"file" || given == u"folder") {
            QSKIP("Windows trusts its own certificate store, not OpenSSL's variables");
        }
#endif
        SKIP_LANGUAGE_ROW_ON_WINDOWS(exitCode == 2 && language != u"en_US.UTF-8");
        if (exitCode != 2 && underWine()) {
            QSKIP("Wine's Schannel cannot serve the tests' certificate");
        }
        TestHttpServer server(TestHttpServer::Scheme::Https);
        serveWorkedExample(server);
        QTemporaryDir folder;
        const QString pem = folder.filePath(QStringLiteral("company.pem"));
        const QString der = folder.filePath(QStringLiteral("company.der"));
        const QString empty = folder.filePath(QStringLiteral("empty.pem"));
        QDir(folder.path()).mkdir(QStringLiteral("authorities"));
        const QString inFolder = folder.filePath(QStringLiteral("authorities/a1b2c3d4.0"));
        for (const auto& [path, bytes] :
             {std::pair{pem, testAuthorityPem()},
              std::pair{der, QSslCertificate(testAuthorityPem()).toDer()},
              std::pair{empty, QByteArray("no certificate\n")},
              std::pair{inFolder, testAuthorityPem()}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        QStringList arguments{"catalogue", "--index-link", server.baseLink()};
        QProcessEnvironment environment;
        // Nothing of the machine's own.
        environment.insert(QStringLiteral("SSL_CERT_FILE"), QString());
        environment.insert(QStringLiteral("SSL_CERT_DIR"), QString());
        if (given == u"pem" || given == u"der" || given == u"empty") {
            arguments << "--ca-file" << (given == u"pem" ? pem : given == u"der" ? der : empty);
        } else if (given == u"missing") {
            arguments << "--ca-file" << folder.filePath(QStringLiteral("gone.pem"));
        } else if (given == u"file") {
            environment.insert(QStringLiteral("SSL_CERT_FILE"), pem);
        } else if (given == u"folder") {
            environment.insert(QStringLiteral("SSL_CERT_DIR"),
                               folder.filePath(QStringLiteral("nothing")) + u':' +
                                   folder.filePath(QStringLiteral("authorities")));
        }

        const CliRun run = runCli(arguments, {.language = language, .environment = environment});

        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        if (exitCode == 0) {
            QVERIFY(run.out.contains(QStringLiteral("Foo")));
        } else {
            const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
            // A usage error comes before the hint to ask for help; a failure, last.
            QVERIFY(!lines.isEmpty());
            QVERIFY2((exitCode == 2 ? lines.first() : lines.last()).contains(said),
                     qPrintable(run.err));
        }
        if (exitCode == 3) {
            QVERIFY2(run.err.trimmed().endsWith(QStringLiteral("--ca-file")), qPrintable(run.err));
        }
        if (given == u"folder") {
            const QString warning =
                language == u"en_US.UTF-8"
                    ? QStringLiteral("torvane-cli: warning: SSL_CERT_DIR names %1, which holds no "
                                     "certificate\n")
                    : QStringLiteral("torvane-cli: avertissement : SSL_CERT_DIR désigne %1, qui ne "
                                     "contient aucun certificat\n");
            QVERIFY2(run.err.contains(warning.arg(folder.filePath(QStringLiteral("nothing")))),
                     qPrintable(run.err));
        }
    }

    // A folder link is logged with the address it gives; the server that wrote it cannot start a
    // log line of its own with a line break, whichever kind.
    void serverCannotWriteLogLines() {
        TestHttpServer server;
        serveWorkedExample(server);
        server.setPage(
            {}, QStringLiteral("<a href=\"Resources/\"><a href=\"a\n[SEVERE] [forged]: LF/\">"
                               "<a href=\"b\r\n[SEVERE] [forged]: CRLF/\">"
                               "<a href=\"c\u2028[SEVERE] [forged]: LS/\">"));

        const CliRun run = runCli({"catalogue", "--index-link", server.baseLink()});

        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("a\\x0A[SEVERE] [forged]: LF/... FAILED")),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("c\\u2028[SEVERE] [forged]")),
                 qPrintable(run.err));
        for (const QString& line : run.err.split(u'\n', Qt::SkipEmptyParts)) {
            QVERIFY2(!line.startsWith(QStringLiteral("[SEVERE] [forged]")), qPrintable(run.err));
        }
    }

    // --why: the candidates in rank order, each with the step that placed it below the one
    // before; --arch: for another PC.
    void whyThisSetup_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("output");
        QTest::newRow("x64, English")
            << QStringList{} << "en_US.UTF-8"
            << "Setups of 'Foo' for an x64 PC in English, best first:\n"
               "  1. Setup_Foo_4.2.0_x64_en-US.msi\n"
               "  2. Setup_Foo_4.2.0_x64.msi  [f. names no language]\n"
               "  3. Setup_Foo_4.2.0_x64_fr.msi  [f. names another language]\n"
               "  4. setup_foo_4.1_x64.msi  [d. older version]\n"
               "  5. Setup_Foo_4.0_x86.msi  [d. older version]\n"
               "  6. Setup_Foo_4.2.0_beta_x64.msi  [c. pre-release]\n"
               "  7. Setup_Foo_4.2.0_arm64.msi  [b. for ARM (the PC cannot run it)]\n";
        QTest::newRow("x64, French")
            << QStringList{} << "fr_FR.UTF-8"
            << "Setups de 'Foo' pour un PC x64 en français, le meilleur d'abord :\n"
               "  1. Setup_Foo_4.2.0_x64_fr.msi\n"
               "  2. Setup_Foo_4.2.0_x64.msi  [f. ne nomme aucune langue]\n"
               "  3. Setup_Foo_4.2.0_x64_en-US.msi  [f. nomme une autre langue]\n";
        QTest::newRow("ARM64") << QStringList{"--arch", "arm64"} << "en_US.UTF-8"
                               << "Setups of 'Foo' for an arm64 PC in English, best first:\n"
                                  "  1. Setup_Foo_4.2.0_arm64.msi\n"
                                  "  2. Setup_Foo_4.2.0_x64_en-US.msi  [e. 64-bit build]\n";
        QTest::newRow("32-bit")
            << QStringList{"--arch", "x86"} << "en_US.UTF-8"
            << "Setups of 'Foo' for an x86 PC in English, best first:\n"
               "  1. Setup_Foo_4.0_x86.msi\n"
               "  2. Setup_Foo_4.2.0_x64_en-US.msi  [b. 64-bit build (the PC cannot run it)]\n";
    }

    void whyThisSetup() {
        QFETCH(QStringList, options);
        QFETCH(QString, language);
        QFETCH(QString, output);
        SKIP_LANGUAGE_ROW_ON_WINDOWS(language != u"en_US.UTF-8");
        TestHttpServer server;
        serveOneSoftware(server);
        const CliRun run = runCli(
            QStringList{"catalogue", "--index-link", server.baseLink(), "--why", "foo"} + options,
            {.language = language});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(language == u"en_US.UTF-8"
                                      ? QStringLiteral("unknown software 'foo'; did you mean: Foo")
                                      : QStringLiteral("logiciel inconnu 'foo'; vouliez-vous "
                                                       "dire : Foo")),
                 qPrintable(run.err));
        const CliRun why = runCli(
            QStringList{"catalogue", "--index-link", server.baseLink(), "--why", "Foo"} + options,
            {.language = language});
        QCOMPARE(why.exitCode, 0);
        QVERIFY2(why.out.contains(output), qPrintable(why.out));
        // The catalogue offers the first.
        const QString first = why.out.section(QStringLiteral("  1. "), 1).section(u'\n', 0, 0);
        const CliRun json =
            runCli(QStringList{"catalogue", "--index-link", server.baseLink(), "--json"} + options,
                   {.language = language});
        QCOMPARE(QJsonDocument::fromJson(
                     json.out.toUtf8())[QStringLiteral("softwares")][0][QStringLiteral("indexPath")]
                     .toString(),
                 first);
    }

    // A first choice the PC cannot run, or a pre-release, is the best there is: --why says so.
    void whyOnlyWhatThereIs_data() {
        QTest::addColumn<QStringList>("setups");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<QString>("output");
        QTest::newRow("ARM only on an x64 PC")
            << QStringList{"Setup_Foo_1.0_arm64.msi"} << "x64"
            << "  1. Setup_Foo_1.0_arm64.msi  [for ARM (the PC cannot run it): no setup of it "
               "the PC can run]\n";
        QTest::newRow("x64 only on a 32-bit PC")
            << QStringList{"Setup_Foo_1.0_x64.msi", "Setup_Foo_0.9_x64.msi"} << "x86"
            << "  1. Setup_Foo_1.0_x64.msi  [64-bit build (the PC cannot run it): no setup of it "
               "the PC can run]\n"
               "  2. Setup_Foo_0.9_x64.msi  [d. older version]\n";
        QTest::newRow("pre-releases only")
            << QStringList{"Setup_Foo_2.0_nightly.msi", "Setup_Foo_2.1_beta_arm64.msi"} << "x64"
            << "  1. Setup_Foo_2.0_nightly.msi  [pre-release: no release of it]\n"
               "  2. Setup_Foo_2.1_beta_arm64.msi  [b. for ARM (the PC cannot run it)]\n";
        QTest::newRow("a release the PC runs: no remark")
            << QStringList{"Setup_Foo_2.0.msi", "Setup_Foo_2.1_beta.msi"} << "x86"
            << "  1. Setup_Foo_2.0.msi\n"
               "  2. Setup_Foo_2.1_beta.msi  [c. pre-release]\n";
    }

    void whyOnlyWhatThereIs() {
        QFETCH(QStringList, setups);
        QFETCH(QString, architecture);
        QFETCH(QString, output);
        TestHttpServer server;
        server.setListing({}, QStringList{"Resources/"} + setups);
        server.setListing("Resources/", {"packs.csv"});
        server.setFile("Resources/packs.csv", "Software;Base\nFoo;x\n", "text/csv");
        for (const QString& setup : setups) {
            server.setFile(setup, msiSample());
        }
        const CliRun run = runCli({"catalogue", "--index-link", server.baseLink(), "--why", "Foo",
                                   "--arch", architecture},
                                  {.language = QStringLiteral("en_US.UTF-8")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.section(u'\n', 1), output);
    }

    // A software matched by its exact path, and one without a setup, say so.
    void whyUnversionedAndMissing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("output");
        QTest::newRow("unversioned") << "Notes&Tips.txt"
                                     << "'Notes&Tips.txt' is the file of exactly that path "
                                        "([unversioned]): Notes&Tips.txt\n";
        QTest::newRow("not on the index")
            << "Baz"
            << "No setup of 'Baz' on the index for an x86 PC in English.\n";
    }

    void whyUnversionedAndMissing() {
        QFETCH(QString, name);
        QFETCH(QString, output);
        TestHttpServer server;
        serveWorkedExample(server);
        const CliRun run = runCli(
            {"catalogue", "--index-link", server.baseLink(), "--why", name, "--arch", "x86"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, output);
    }

    // download --arch fetches the setup chosen for that PC.
    void downloadForAnotherPc() {
        TestHttpServer server;
        serveOneSoftware(server);
        QTemporaryDir folder;
        const CliRun run = runCli({"download", "--index-link", server.baseLink(), "--select", "Foo",
                                   "--to", folder.path(), "--arch", "arm64"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("Setup_Foo_4.2.0_arm64.msi"))));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("no command") << QStringList{} << 2 << "a command is needed";
        QTest::newRow("unknown command") << QStringList{"list"} << 2 << "unknown command 'list'";
        QTest::newRow("unknown option")
            << QStringList{"catalogue", "--fast"} << 2 << "Unknown option 'fast'";
        QTest::newRow("not a web link") << QStringList{"catalogue", "--index-link", "ftp://host/"}
                                        << 2 << "is not an http:// or https:// address";
        // A link the window's dialog refuses too, with the true reason and never its password.
        QTest::newRow("password in the link")
            << QStringList{"catalogue", "--index-link", "http://user:s3cret@127.0.0.1:1/"} << 2
            << "'http://***@127.0.0.1:1/' holds a user name or password";
        QTest::newRow("query in the link")
            << QStringList{"catalogue", "--index-link", "http://127.0.0.1:1/setups/?C=N"} << 2
            << "holds a query or a fragment";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "catalogue";
        QTest::newRow("command help") << QStringList{"catalogue", "--help"} << 0 << "--index-link";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "torvane-cli 1.2.1";
        QTest::newRow("unknown architecture") << QStringList{"catalogue", "--arch", "amd64"} << 2
                                              << "--arch takes x64, x86 or arm64, not 'amd64'";
        QTest::newRow("download, unknown architecture")
            << QStringList{"download", "--arch", "ARM"} << 2
            << "--arch takes x64, x86 or arm64, not 'ARM'";
        QTest::newRow("--why with --json") << QStringList{"catalogue", "--why", "Foo", "--json"}
                                           << 2 << "--why and --json do not go together";
    }

    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        const CliRun run = runCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(output),
                 qPrintable(run.out + run.err));
        QVERIFY(!(run.out + run.err).contains(QStringLiteral("s3cret")));
    }

    // The help of torvane-cli and of each command is in the user's language.
    void helpInFrench_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::newRow("torvane-cli")
            << QStringList{"--help"} << "Torvane sans la fenêtre, pour préparer des PC";
        QTest::newRow("catalogue")
            << QStringList{"catalogue", "--help"} << "Parcourt l'index et affiche son catalogue.";
        QTest::newRow("checksums")
            << QStringList{"checksums", "--help"} << "Signez-le avec\n  minisign -Sm";
        QTest::newRow("download") << QStringList{"download", "--help"} << "Active un pack.";
        QTest::newRow("update") << QStringList{"update", "--help"}
                                << "Dit seulement si une mise à jour existe";
        QTest::newRow("common options")
            << QStringList{"update", "--help"} << "Adresse du site de l'index (par défaut :";
    }

    void helpInFrench() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        SKIP_LANGUAGE_ROW_ON_WINDOWS(true);
        const CliRun run = runCli(arguments, {.language = QStringLiteral("fr_FR.UTF-8")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(output), qPrintable(run.out));
    }

    // A command line refused is said in the user's language, before the hint to ask for help.
    void usageErrorsInFrench_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no command") << QStringList{} << "une commande est nécessaire";
        QTest::newRow("unknown command") << QStringList{"list"} << "commande inconnue 'list'";
        QTest::newRow("unexpected argument")
            << QStringList{"catalogue", "extra"} << "argument inattendu 'extra'";
        QTest::newRow("not a web link")
            << QStringList{"catalogue", "--index-link", "ftp://host/"}
            << "'ftp://host/' n'est pas une adresse http:// ou https://";
        QTest::newRow("password in the link")
            << QStringList{"catalogue", "--index-link", "http://user:s3cret@127.0.0.1:1/"}
            << "'http://***@127.0.0.1:1/' contient un nom d'utilisateur ou un mot de passe";
        QTest::newRow("not a key") << QStringList{"update", "--index-key", "RWQ-not-a-key"}
                                   << "--index-key n'est pas une clé publique minisign";
        QTest::newRow("--ca-file empty")
            << QStringList{"download", "--ca-file", ""} << "--ca-file demande un fichier";
        QTest::newRow("--ca-file missing")
            << QStringList{"catalogue", "--ca-file", "/nonexistent/company.pem"}
            << "--ca-file /nonexistent/company.pem ne peut pas être lu : ";
        QTest::newRow("unknown architecture") << QStringList{"download", "--arch", "ARM"}
                                              << "--arch prend x64, x86 ou arm64, pas 'ARM'";
        QTest::newRow("--why with --json") << QStringList{"catalogue", "--why", "Foo", "--json"}
                                           << "catalogue : --why et --json ne vont pas ensemble";
        QTest::newRow("checksums without a folder")
            << QStringList{"checksums"} << "checksums demande un seul FOLDER";
        QTest::newRow("--to without a folder")
            << QStringList{"download", "--to", ""} << "--to demande un dossier";
    }

    void usageErrorsInFrench() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, refusal);
        SKIP_LANGUAGE_ROW_ON_WINDOWS(true);
        const CliRun run = runCli(arguments, {.language = QStringLiteral("fr_FR.UTF-8")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("torvane-cli: ") + refusal),
                 qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral("\nEssayez 'torvane-cli --help'.\n")),
                 qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("s3cret")));
    }
};

QTEST_GUILESS_MAIN(TestCliCatalogue)
#include "test_cli_catalogue.moc"
