#include "catalogue/catalogue_reader.h"
#include "download/cancel_exception.h"
#include "log_capture.h"
#include "logging/logger.h"
#include "net/http_client.h"
#include "net/http_reply.h"
#include "net/index_client.h"
#include "platform/sha256.h"
#include "signing_keys.h"
#include "task_outcome.h"
#include "test_http_server.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <utility>

using namespace torvane;

namespace {

// Runs `leave` at the moment a reply that has finished is about to resume the coroutine waiting
// for it: the reply is whole, and its waiter has not seen it yet.
class OwnerGoneBeforeResumption : public QObject {
public:
    explicit OwnerGoneBeforeResumption(std::function<void()> leave)
        : m_leave(std::move(leave)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OwnerGoneBeforeResumption() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* reply = qobject_cast<HttpReply*>(watched);
        if (m_leave && event->type() == QEvent::MetaCall && reply && reply->isFinished()) {
            std::exchange(m_leave, {})();
        }
        return false;
    }

private:
    std::function<void()> m_leave;
};

const QByteArray foo = "MZ the setup of Foo";
const QByteArray bar = "MZ the setup of Bar";
const QByteArray the = "MZ the setup of Thé";

QByteArray sha256(const QByteArray& bytes) {
    Sha256 hash;
    hash.addData(bytes);
    return hash.result();
}

// Foo and Baz at the index's root, Bar in a folder.
void serveIndex(TestHttpServer& server) {
    server.setListing({},
                      {QStringLiteral("Resources/"), QStringLiteral("Tools/"),
                       QStringLiteral("Setup_Foo_1.0.exe"), QStringLiteral("Setup_Baz_3.0.exe")});
    server.setListing(QStringLiteral("Tools/"), {QStringLiteral("Setup_Bar_2.0.exe")});
    server.setListing(QStringLiteral("Resources/"), {QStringLiteral("packs.csv")});
    server.setFile(QStringLiteral("Resources/packs.csv"),
                   "Software;Base\nFoo;x\nTools/Setup_Bar_2.0.exe [unversioned];x\nBaz;x\n");
    server.setFile(QStringLiteral("Setup_Foo_1.0.exe"), foo);
    server.setFile(QStringLiteral("Tools/Setup_Bar_2.0.exe"), bar);
}

} // namespace

class TestCatalogueReader : public QObject {
    Q_OBJECT

    std::unique_ptr<torvane::HttpClient> m_network = std::make_unique<HttpClient>();

private Q_SLOTS:
    // The reader's owner may go while the reader waits (the window closed, the command
    // interrupted): resumed by the root page, the reader touches nothing of the client or the
    // logger, asks nothing more of the server, and ends as cancelled.
    void readerResumedAfterItsClientIsGone() {
        TestHttpServer server;
        server.setListing({}, {QStringLiteral("Resources/"), QStringLiteral("Setup_Foo_1.0.exe")});
        server.setListing(QStringLiteral("Resources/"), {QStringLiteral("packs.csv")});
        server.setFile(QStringLiteral("Resources/packs.csv"), "Software;Base\nFoo;x\n");
        auto client = std::make_unique<IndexClient>(*m_network);
        auto logger = std::make_unique<Logger>(QStringLiteral("Torvane"));
        QCoro::Task<Catalogue> reading = readCatalogue(*client, server.baseLink(), *logger);
        const OwnerGoneBeforeResumption leaving([&] {
            client.reset();
            logger.reset();
        });

        const auto outcome = runTask(std::move(reading));

        QVERIFY(!client && !logger);
        QVERIFY2(outcome.failedWith<CancelException>(), qPrintable(errorText(outcome.error)));
        QCOMPARE(server.requestLog(), QStringList{QStringLiteral("GET ")});
    }

    // The index's checksums: used as they are without a key (a signature is then not even asked
    // for), required and signed by that key with one. A refresh that fails says why.
    void checksumsOfTheSetups_data() {
        QTest::addColumn<QString>("served"); // what the index holds beside its setups
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QString>("failure"); // empty: the catalogue is read
        // Each software's setup and its SHA-256 ("-": none), or why it is not offered.
        QTest::addColumn<QStringList>("softwares");
        const QString fooListed = "Foo Setup_Foo_1.0.exe " + sha256(foo).toHex();
        const QString barListed =
            "Tools/Setup_Bar_2.0.exe Tools/Setup_Bar_2.0.exe " + sha256(bar).toHex();
        const QStringList bothListed{fooListed, barListed, "Baz Setup_Baz_3.0.exe -"};
        const QStringList noneListed{"Foo Setup_Foo_1.0.exe -",
                                     "Tools/Setup_Bar_2.0.exe Tools/Setup_Bar_2.0.exe -",
                                     "Baz Setup_Baz_3.0.exe -"};
        const QString notSigned =
            QStringLiteral("Baz: Setup_Baz_3.0.exe is not listed in the index's signed checksums");
        const auto row = [](const char* name, const char* served, bool keyed,
                            const QString& failure, const QStringList& softwares) {
            QTest::newRow(name) << QString::fromLatin1(served) << keyed << failure << softwares;
        };
        row("no checksums", "", false, {}, noneListed);
        row("unsigned", "sums", false, {}, bothListed);
        row("signed, no key", "sums signed", false, {}, bothListed);
        row("tampered, no key", "sums signed tampered", false, {}, bothListed);
        row("unreadable", "sums broken", false, "HTTP status 500", {});
        row("signed", "sums signed", true, {}, {fooListed, barListed, notSigned});
        row("signed, legacy", "sums signed legacy", true, {}, {fooListed, barListed, notSigned});
        row("no checksums, a key", "", true,
            "The index has no Resources/SHA256SUMS: with an index key, its setups must be listed "
            "there, signed",
            {});
        row("unsigned, a key", "sums", true,
            "Resources/SHA256SUMS is not signed (the index has no Resources/SHA256SUMS.minisig): "
            "with an index key, it must be",
            {});
        row("tampered", "sums signed tampered", true,
            "The signature of Resources/SHA256SUMS is not valid: the file does not match its "
            "signature",
            {});
        row("signed for another file", "sums signed renamed", true,
            "The signature of Resources/SHA256SUMS is not valid: it is not for SHA256SUMS (its "
            "trusted comment names no file:SHA256SUMS)",
            {});
        row("signed by another key", "sums signed other", true,
            "The signature of Resources/SHA256SUMS is not valid: it was made with another key", {});
        row("signature unreadable", "sums signed broken", true, "HTTP status 500", {});
    }

    void checksumsOfTheSetups() {
        QFETCH(QString, served);
        QFETCH(bool, keyed);
        QFETCH(QString, failure);
        QFETCH(QStringList, softwares);
        skipWithoutMinisign();
        SigningKeys company(QStringLiteral("company"));
        SigningKeys other(QStringLiteral("other"));
        TestHttpServer server;
        serveIndex(server);
        const QStringList parts = served.split(u' ', Qt::SkipEmptyParts);
        const QByteArray sums = "# Foo and Bar; Baz is left out\n" + sha256(foo).toHex() +
                                "  Setup_Foo_1.0.exe\n" + sha256(bar).toHex() +
                                " *./Tools/Setup_Bar_2.0.exe\n";
        const QString sumsPath = QStringLiteral("Resources/SHA256SUMS");
        if (parts.contains(u"sums")) {
            server.setFile(sumsPath, sums, "text/plain");
        }
        if (parts.contains(u"signed")) {
            QByteArray signature =
                (parts.contains(u"other") ? other : company)
                    .sign(sums,
                          parts.contains(u"renamed") ? QStringLiteral("SHA256SUMS.old")
                                                     : QStringLiteral("SHA256SUMS"),
                          parts.contains(u"legacy"));
            server.setFile(sumsPath + QStringLiteral(".minisig"), signature, "text/plain");
        }
        if (parts.contains(u"tampered")) {
            server.setFile(sumsPath, QByteArray(sums).replace("Baz is", "Baz was"), "text/plain");
        }
        if (parts.contains(u"broken")) {
            server.setFault(parts.contains(u"signed") ? sumsPath + QStringLiteral(".minisig")
                                                      : sumsPath,
                            {.status = 500});
        }
        IndexClient client(*m_network);
        const Logger logger(QStringLiteral("Torvane"));
        LogCapture log;

        const auto outcome = runTask(readCatalogue(client, server.baseLink(), logger, {},
                                                   keyed ? company.keyLine() : QString()));

        QCOMPARE(server.requestCount("GET", sumsPath), 1);
        QCOMPARE(server.requestCount("GET", sumsPath + QStringLiteral(".minisig")), keyed ? 1 : 0);
        if (!failure.isEmpty()) {
            QVERIFY2(outcome.error && errorText(outcome.error).contains(failure),
                     qPrintable(errorText(outcome.error)));
            return;
        }
        QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        QStringList read;
        for (const auto& software : outcome.value->packsFile.softwares) {
            if (software->notOfferedReason) {
                QVERIFY(!software->indexPath);
                read << software->name + QStringLiteral(": ") +
                            software->notOfferedReason(Language::English);
            } else {
                read << software->name + u' ' + software->indexPath.value_or("?") + u' ' +
                            (software->sha256 ? software->sha256->toHex() : QByteArray("-"));
            }
        }
        QCOMPARE(read, softwares);
        // An unlisted setup is said once: stored unchecked, or not offered.
        const QStringList unlisted = log.lines.filter(QStringLiteral("Setup_Baz_3.0.exe is not"));
        QCOMPARE(unlisted.size(), parts.contains(u"sums") ? 1 : 0);
    }

    // Every form sha256sum writes and reads checks what it names; a file that checks nothing, or
    // lines that name nothing, are told to the user, never a silent "unchecked".
    void checksumsFileForms_data() {
        QTest::addColumn<QByteArray>("sums");
        // Each software's SHA-256 ("-": none), or why it is not offered.
        QTest::addColumn<QStringList>("softwares");
        QTest::addColumn<QStringList>("warnings");
        const QByteArray fooHex = sha256(foo).toHex();
        const QByteArray barHex = sha256(bar).toHex();
        const QByteArray theHex = sha256(the).toHex();
        const QStringList allChecked{"Foo " + fooHex, "Tools/Setup_Bar_2.0.exe " + barHex,
                                     QStringLiteral("Thé ") + theHex, "Baz -"};
        const QStringList noneChecked{"Foo -", "Tools/Setup_Bar_2.0.exe -", "Thé -", "Baz -"};
        const QString unchecked = QStringLiteral(": no setup is checked against it");
        const auto namingNothing = [](const char* lines) {
            return QStringLiteral(
                       "In Resources/SHA256SUMS, these lines name no file of the index (a "
                       "name written otherwise?): ") +
                   QString::fromLatin1(lines);
        };
        const QByteArray theNfc = QStringLiteral("Setup_Th\u00E9_1.0.exe").toUtf8();
        const QByteArray theNfd = QStringLiteral("Setup_The\u0301_1.0.exe").toUtf8();
        const auto gnu = [&](const QByteArray& separator) {
            return fooHex + separator + "Setup_Foo_1.0.exe\n" + barHex + separator +
                   "Tools/Setup_Bar_2.0.exe\n" + theHex + separator + theNfc + "\n";
        };
        QTest::newRow("GNU") << gnu("  ") << allChecked << QStringList();
        QTest::newRow("binary mode") << gnu(" *") << allChecked << QStringList();
        QTest::newRow("one blank") << gnu(" ") << allChecked << QStringList();
        QTest::newRow("--tag") << "SHA256 (Setup_Foo_1.0.exe) = " + fooHex +
                                      "\nSHA256 (Tools/Setup_Bar_2.0.exe) = " + barHex +
                                      "\nSHA256 (" + theNfc + ") = " + theHex + "\n"
                               << allChecked << QStringList();
        QTest::newRow("byte order mark, CR LF, comments")
            << "\xEF\xBB\xBF# made on Windows\r\n" + gnu("  ").replace("\n", "\r\n") << allChecked
            << QStringList();
        QTest::newRow("escaped names, \\ between folders")
            << "\\" + fooHex + "  Setup_Foo_1.0.exe\n\\" + barHex +
                   "  Tools\\\\Setup_Bar_2.0.exe\n" + theHex + "  " + theNfc + "\n"
            << allChecked << QStringList();
        QTest::newRow("another Unicode form, \\ not escaped")
            << fooHex + "  Setup_Foo_1.0.exe\n" + barHex + "  Tools\\Setup_Bar_2.0.exe\n" + theHex +
                   "  " + theNfd + "\n"
            << allChecked << QStringList();
        QTest::newRow(".// and //")
            << fooHex + "  .//Setup_Foo_1.0.exe\n" + barHex + "  ./Tools//Setup_Bar_2.0.exe\n" +
                   theHex + "  ./" + theNfc + "\n"
            << allChecked << QStringList();
        QTest::newRow("the files beside the setups name files of the index")
            << gnu("  ") + fooHex + "  Resources/packs.csv\n" + fooHex +
                   "  Resources/SHA256SUMS.minisig\n" + fooHex + "  .hidden/unlisted.exe\n" +
                   fooHex + "  Tools/.unlisted.exe\n"
            << allChecked << QStringList();
        QTest::newRow("duplicates: the same digest again, then another")
            << gnu("  ") + fooHex + " *./Setup_Foo_1.0.exe\n" + theHex + "  " + theNfc + "\n" +
                   fooHex + "  " + theNfd + "\n"
            << QStringList{"Foo " + fooHex, "Tools/Setup_Bar_2.0.exe " + barHex,
                           QStringLiteral("Thé: Setup_Thé_1.0.exe: the index's checksums give it "
                                          "two digests"),
                           "Baz -"}
            << QStringList();
        QTest::newRow("duplicates under two spellings")
            << gnu("  ") + fooHex + "  Tools\\Setup_Bar_2.0.exe\n"
            << QStringList{"Foo " + fooHex,
                           "Tools/Setup_Bar_2.0.exe: Tools/Setup_Bar_2.0.exe: the index's "
                           "checksums "
                           "give it two digests",
                           QStringLiteral("Thé ") + theHex, "Baz -"}
            << QStringList();
        QTest::newRow("lines naming nothing")
            << fooHex + "  Setup_Foo_1.0.exe\n" + barHex + "  Tools/Setup%5FBar_2.0.exe\n# \n" +
                   barHex + "  tools/setup_bar_2.0.exe\n" + theHex + "  " + theNfc + "\n"
            << QStringList{"Foo " + fooHex, "Tools/Setup_Bar_2.0.exe -",
                           QStringLiteral("Thé ") + theHex, "Baz -"}
            << QStringList{namingNothing("2, 4")};
        QTest::newRow("lines naming none of the setups")
            << fooHex + "  Setup_Foo_1.1.exe\n" + barHex + "  Setup_Bar_2.0.exe\n"
            << noneChecked
            << QStringList{"No line of Resources/SHA256SUMS names a setup of the index" + unchecked,
                           namingNothing("1, 2")};
        QTest::newRow("no line read")
            << "# sha1sum\n" + sha256(foo).toHex().left(40) + "  Setup_Foo_1.0.exe\n" + "MD5 (" +
                   theNfc + ") = " + fooHex.left(32) + "\n"
            << noneChecked
            << QStringList{"No line of Resources/SHA256SUMS has a form Torvane reads (those of "
                           "sha256sum, with or without --tag; line 2 for one)" +
                           unchecked};
        QTest::newRow("only comments")
            << QByteArray("# nothing yet\n\n") << noneChecked
            << QStringList{"Resources/SHA256SUMS lists no file" + unchecked};
        QTest::newRow("over the bound")
            << gnu("  ") + QByteArray(32 * 1024 * 1024, '#') << noneChecked
            << QStringList{"Resources/SHA256SUMS is larger than 32 MiB: it is not read, and no "
                           "setup is checked against it"};
    }

    void checksumsFileForms() {
        QFETCH(QByteArray, sums);
        QFETCH(QStringList, softwares);
        QFETCH(QStringList, warnings);
        TestHttpServer server;
        server.setListing({}, {QStringLiteral("Resources/"), QStringLiteral("Tools/"),
                               QStringLiteral("Setup_Foo_1.0.exe"),
                               QStringLiteral("Setup_Th%C3%A9_1.0.exe"),
                               QStringLiteral("Setup_Baz_3.0.exe")});
        server.setListing(QStringLiteral("Tools/"), {QStringLiteral("Setup_Bar_2.0.exe")});
        server.setListing(QStringLiteral("Resources/"),
                          {QStringLiteral("packs.csv"), QStringLiteral("SHA256SUMS")});
        server.setFile(QStringLiteral("Resources/packs.csv"),
                       QStringLiteral("Software;Base\nFoo;x\nTools/Setup_Bar_2.0.exe "
                                      "[unversioned];x\nThé;x\nBaz;x\n")
                           .toUtf8());
        server.setFile(QStringLiteral("Resources/SHA256SUMS"), sums, "text/plain");
        IndexClient client(*m_network);
        const Logger logger(QStringLiteral("Torvane"));

        const auto outcome = runTask(readCatalogue(client, server.baseLink(), logger));

        QVERIFY2(outcome.value, qPrintable(errorText(outcome.error)));
        QStringList read;
        for (const auto& software : outcome.value->packsFile.softwares) {
            read << (software->notOfferedReason
                         ? software->name + QStringLiteral(": ") +
                               software->notOfferedReason(Language::English)
                         : software->name + u' ' +
                               (software->sha256 ? software->sha256->toHex() : QByteArray("-")));
        }
        QCOMPARE(read, softwares);
        QStringList told;
        for (const Text& warning : outcome.value->warnings) {
            told << warning(Language::English);
        }
        QCOMPARE(told, warnings);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueReader)
#include "test_catalogue_reader.moc"
