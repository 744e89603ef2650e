#include "download_test_support.h"
#include "platform/sha256.h"
#include "state_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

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

    // A resumption whose bytes fail the check (the server served the tail of another copy under
    // the same validator) is followed by one download from the first byte, whose bytes decide.
    void aFailedCheckAfterAResumptionDownloadsAgain_data() {
        QTest::addColumn<bool>("healed"); // whether the third request serves the right bytes
        QTest::newRow("the fresh download matches") << true;
        QTest::newRow("the fresh download does not match either") << false;
    }

    void aFailedCheckAfterAResumptionDownloadsAgain() {
        QFETCH(bool, healed);
        StateFixture f;
        serveIndex(f, {"Foo"}, {"Foo"});
        const QString path = setupPath("Foo");
        f.server.setValidators(path, "\"v1\"", {});
        f.server.setFault(path, {.breakAfterBytes = {50'000}});
        QVERIFY(f.refresh());
        f.server.setRequestHook([&](const QByteArray& method, const QString& requested, int count) {
            if (method == "GET" && requested == path) {
                f.server.setFile(path, count == 3 && healed
                                           ? setupBytes("Foo")
                                           : setupBytes("Foo").replace("Foo", "Fou"));
            }
        });
        f.activateAllPacks();

        runBatch(f);

        QCOMPARE(f.server.requestCount("GET", path), 3);
        const QList<QByteArray> lastRequest = f.server.requestHeaders("GET", path);
        QVERIFY2(std::ranges::none_of(
                     lastRequest,
                     [](const QByteArray& line) { return line.toLower().startsWith("range:"); }),
                 lastRequest.join('\n').constData());
        if (healed) {
            QCOMPARE(f.software("Foo")->status, DownloadStatus::Ended);
            QCOMPARE(stored(f, "Foo"), setupBytes("Foo"));
        } else {
            QCOMPARE(f.software("Foo")->status, DownloadStatus::Error);
            QCOMPARE(f.software("Foo")->failureReason(Language::English),
                     f.server.baseLink() + path +
                         QStringLiteral(" does not match the checksum of the index"));
            QVERIFY(!QFileInfo::exists(f.state->storedPath(*f.software("Foo"))));
        }
        QCOMPARE(QDir(*f.state->downloadDirectory).entryList(QDir::Files).size(), healed ? 1 : 0);
    }

    // A setup downloaded into one folder is not downloaded in another: a second batch into a
    // folder that holds a wrong copy of it downloads it there, and checks it.
    void aSecondBatchIntoAnotherFolderDownloadsAgain() {
        StateFixture f;
        serveIndex(f, {"Foo", "Bar"}, {"Foo"});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        runBatch(f);
        QCOMPARE(f.software("Foo")->status, DownloadStatus::Ended);
        QCOMPARE(f.server.requestCount("GET", setupPath("Foo")), 1);

        const QString second = f.folder.filePath(QStringLiteral("Second/"));
        QVERIFY(QDir().mkpath(second));
        QVERIFY(writeFile(second + setupPath("Foo"), "MZ an older, corrupted copy"));
        QVERIFY(writeFile(second + setupPath("Bar"), "MZ another one"));
        f.state->downloadDirectory = second;
        runBatch(f);

        QCOMPARE(f.server.requestCount("GET", setupPath("Foo")), 2);
        QCOMPARE(f.server.requestCount("GET", setupPath("Bar")), 2);
        QCOMPARE(stored(f, "Foo"), setupBytes("Foo"));
        QCOMPARE(stored(f, "Bar"), setupBytes("Bar"));

        // Downloaded there now: a third batch into that folder has nothing to do.
        QVERIFY(!f.state->softwareShouldBeDownloaded(*f.software("Foo"), {"Base"}));
        QVERIFY(!f.state->softwareShouldBeDownloaded(*f.software("Bar"), {"Base"}));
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
