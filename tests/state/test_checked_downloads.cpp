#include "download_test_support.h"
#include "platform/sha256.h"
#include "state_fixture.h"

#include <QDir>
#include <QTest>

using namespace torvane;
using Fault = TestHttpServer::Fault;

namespace {

QByteArray sha256(const QByteArray& bytes) {
    Sha256 hash;
    hash.addData(bytes);
    return hash.result();
}

// A setup's bytes, distinct for each name and version.
QByteArray setupBytes(const QString& name, const QByteArray& version = "1") {
    return "MZ" + (name.toUtf8() + ' ' + version + ' ').repeated(20'000);
}

QString setupPath(const QString& name) {
    return QStringLiteral("Setup_%1_1.0.exe").arg(name);
}

// An index whose checksums list the setups of `listed`, each by `digests` where given (the
// digest of another file: what a corrupted or replaced setup looks like), else by its own bytes.
void serveIndex(StateFixture& f, const QStringList& names, const QStringList& listed,
                const QHash<QString, QByteArray>& digests = {}) {
    QStringList links{QStringLiteral("Resources/")};
    QString packs = QStringLiteral("Software;Base\n");
    QByteArray sums;
    for (const QString& name : names) {
        f.server.setFile(setupPath(name), setupBytes(name));
        links << setupPath(name);
        packs += name + QStringLiteral(";x\n");
        if (listed.contains(name)) {
            sums += digests.value(name, sha256(setupBytes(name))).toHex() + "  " +
                    setupPath(name).toUtf8() + '\n';
        }
    }
    f.server.setListing({}, links);
    f.server.setListing(QStringLiteral("Resources/"), {QStringLiteral("packs.csv")});
    f.server.setFile(QStringLiteral("Resources/packs.csv"), packs.toUtf8());
    f.server.setFile(QStringLiteral("Resources/SHA256SUMS"), sums, "text/plain");
}

void runBatch(StateFixture& f) {
    runTask(f.state->download());
    QTRY_VERIFY_WITH_TIMEOUT(f.state->pendingDownloads == 0, 20'000);
}

QByteArray stored(StateFixture& f, const QString& name) {
    return readFile(f.state->storedPath(*f.software(name)));
}

} // namespace

class TestCheckedDownloads : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One batch: a good setup, one whose bytes differ from its checksum, one the checksums do not
    // list, one that breaks off and resumes (the hash covers the stored bytes across the
    // resumption), and one replaced on the server after the refresh. Only what matches is stored.
    void onlySetupsThatMatchAreStored() {
        StateFixture f;
        const QStringList names{"Good", "Corrupted", "Unlisted", "Resumed", "Replaced"};
        serveIndex(f, names, {"Good", "Corrupted", "Resumed", "Replaced"},
                   {{"Corrupted", sha256(setupBytes("Corrupted", "0"))}});
        f.server.setValidators(setupPath("Resumed"), "\"v1\"", {});
        f.server.setFault(setupPath("Resumed"), {.breakAfterBytes = {50'000}});
        QVERIFY(f.refresh());
        f.server.setFile(setupPath("Replaced"), setupBytes("Replaced", "2"));
        f.activateAllPacks();

        runBatch(f);

        for (const QString& name : QStringList{"Good", "Unlisted", "Resumed"}) {
            QVERIFY2(f.software(name)->status == DownloadStatus::Ended,
                     qPrintable(name + ": " +
                                (f.software(name)->failureReason
                                     ? f.software(name)->failureReason(Language::English)
                                     : QStringLiteral("not failed"))));
            QCOMPARE(stored(f, name), setupBytes(name));
        }
        QCOMPARE(f.server.requestCount("GET", setupPath("Resumed")), 2);
        for (const QString& name : QStringList{"Corrupted", "Replaced"}) {
            const auto& software = f.software(name);
            QCOMPARE(software->status, DownloadStatus::Error);
            const QString address = f.server.baseLink() + setupPath(name);
            QCOMPARE(software->failureReason(Language::English),
                     address + QStringLiteral(" does not match the checksum of the index"));
            QCOMPARE(software->failureReason(Language::French),
                     address +
                         QStringLiteral(" ne correspond pas à la somme de contrôle de l'index"));
        }
        // Nothing else is in the folder: no rejected setup, no part file.
        QStringList files = QDir(*f.state->downloadDirectory).entryList(QDir::Files);
        files.sort();
        QCOMPARE(files,
                 (QStringList{setupPath("Good"), setupPath("Resumed"), setupPath("Unlisted")}));
        // The reasons come together at the end of the batch, with no dialog of their own.
        QCOMPARE(f.dialogs.kinds(), QStringList{"download end"});
        QCOMPARE(f.dialogs.endReasons.value("Corrupted"),
                 f.server.baseLink() + setupPath("Corrupted") +
                     QStringLiteral(" does not match the checksum of the index"));
    }

    // A setup that fails its check leaves an earlier file of its name as it was.
    void aRejectedSetupKeepsTheEarlierFile() {
        StateFixture f;
        serveIndex(f, {"Foo"}, {"Foo"}, {{"Foo", sha256("something else")}});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        QDir().mkpath(*f.state->downloadDirectory);
        const QString path = f.state->storedPath(*f.software("Foo"));
        QVERIFY(writeFile(path, "MZ an earlier setup"));

        runBatch(f);

        QCOMPARE(f.software("Foo")->status, DownloadStatus::Error);
        QCOMPARE(stored(f, "Foo"), QByteArray("MZ an earlier setup"));
    }
};

QTEST_GUILESS_MAIN(TestCheckedDownloads)
#include "test_checked_downloads.moc"
