#include "state/index_link_validation.h"
#include "state_fixture.h"
#include "text/localized_texts.h"
#include "unreachable_link.h"

#include <QFile>
#include <QTest>

using namespace torvane;

class TestIndexLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void validation_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("problem"); // key of the message, empty when valid
        QTest::newRow("empty") << ""
                               << "linkShouldStartWithHTTP";
        QTest::newRow("no scheme") << "files.example.com/"
                                   << "linkShouldStartWithHTTP";
        QTest::newRow("ftp") << "ftp://files.example.com/"
                             << "linkShouldStartWithHTTP";
        QTest::newRow("http host") << "http://files.example.com/"
                                   << "";
        QTest::newRow("https host") << "https://files.quelmor.example/"
                                    << "";
        QTest::newRow("without final slash") << "http://files.example.com"
                                             << "";
        QTest::newRow("host with port") << "http://fileserver:8080/"
                                        << "";
        QTest::newRow("loopback with port") << "http://127.0.0.1:8080/"
                                            << "";
        QTest::newRow("host without dot") << "http://nas/"
                                          << "";
        QTest::newRow("sub-folder") << "http://nas.example.com/setups/"
                                    << "";
        QTest::newRow("no host") << "http://"
                                 << "linkIsNotValid";
        QTest::newRow("no host, path") << "http:///setups/"
                                       << "linkIsNotValid";
        QTest::newRow("two slashes at the end") << "http://nas.example.com//"
                                                << "linkIsNotValid";
        QTest::newRow("trailing blank") << "http://nas.example.com/ "
                                        << "linkIsNotValid";
        QTest::newRow("blank in the host") << "http://nas example.com/"
                                           << "linkIsNotValid";
        QTest::newRow("bad port") << "http://nas.example.com:http/"
                                  << "linkIsNotValid";
        QTest::newRow("query") << "http://nas.example.com/?a=1"
                               << "linkIsNotValid";
        QTest::newRow("user and password") << "http://ana:secret@nas.example.com/"
                                           << "linkHoldsCredentials";
        QTest::newRow("user alone") << "https://ana@nas.example.com/setups/"
                                    << "linkHoldsCredentials";
    }

    void validation() {
        QFETCH(QString, link);
        QFETCH(QString, problem);
        const LocalizedText* found = indexLinkProblem(link);
        QCOMPARE(found ? QString::fromLatin1(found->key) : QString(), problem);
    }

    void acceptedLinkIsStoredWithAFinalSlashAndLogged() {
        StateFixture f;
        const QString before = f.state->indexLink;
        const QString typed = unreachableLink() + QStringLiteral("setups");
        f.dialogs.indexLinkAnswers = {std::nullopt, typed};

        QVERIFY(runTask(f.state->showIndexLinkSelectionDialog()).value);
        QCOMPARE(f.state->indexLink, before);
        QVERIFY(runTask(f.state->showIndexLinkSelectionDialog()).value);
        QCOMPARE(f.state->indexLink, typed + u'/');

        QCOMPARE(f.log.lines.mid(0, 2), (QStringList{"[INFO] indexLink is now: " + before,
                                                     "[INFO] indexLink is now: " + typed + u'/'}));
    }

    // Two servers hold a setup under the same path with other bytes. Whatever the link becomes,
    // a setup is fetched only from the server whose catalogue lists it: a new link is read at
    // once, and a catalogue read from one link never downloads from another.
    void setupsComeOnlyFromTheServerWhoseCatalogueListsThem_data() {
        QTest::addColumn<bool>("throughTheDialog");
        QTest::addColumn<bool>("otherServerUp");
        QTest::addColumn<QByteArray>("storedFoo"); // empty: not downloaded
        QTest::addColumn<QStringList>("dialogs");
        QTest::newRow("new link, read at once")
            << true << true << QByteArray("MZ the other server's Foo")
            << QStringList{"index link", "download end"};
        QTest::newRow("new link that cannot be read")
            << true << false << QByteArray() << QStringList{"index link", "connectivity"};
        QTest::newRow("link changed without reading it")
            << false << true << QByteArray("MZ the first server's Foo")
            << QStringList{"download end"};
    }

    void setupsComeOnlyFromTheServerWhoseCatalogueListsThem() {
        QFETCH(bool, throughTheDialog);
        QFETCH(bool, otherServerUp);
        QFETCH(QByteArray, storedFoo);
        QFETCH(QStringList, dialogs);
        StateFixture f;
        const QString foo = QStringLiteral("Setup_Foo_1.0.exe");
        const QString bar = QStringLiteral("Setup_Bar_1.0.exe");
        f.server.setListing({}, {"Resources/", foo, bar});
        f.server.setListing("Resources/", {"packs.csv"});
        f.server.setFile("Resources/packs.csv", "S;Base\nFoo;x\nBar;x\n");
        f.server.setFile(foo, "MZ the first server's Foo");
        f.server.setFile(bar, "MZ the first server's Bar");
        TestHttpServer other;
        other.setListing({}, {"Resources/", foo, bar});
        other.setListing("Resources/", {"packs.csv"});
        other.setFile("Resources/packs.csv", "S;Base\nFoo;x\n");
        other.setFile(foo, "MZ the other server's Foo");
        other.setFile(bar, "MZ the other server's Bar");
        const QString otherLink = otherServerUp ? other.baseLink() : unreachableLink();

        QVERIFY(f.refresh());
        f.activateAllPacks();
        if (throughTheDialog) {
            f.dialogs.indexLinkAnswers = {otherLink};
            QVERIFY(runTask(f.state->showIndexLinkSelectionDialog()).value);
            f.activateAllPacks();
        } else {
            f.state->indexLink = otherLink;
        }
        QCOMPARE(f.state->indexLink, otherLink);
        runTask(f.state->download());
        QTRY_COMPARE_WITH_TIMEOUT(f.state->pendingDownloads, 0.0, 10'000);

        QFile stored(*f.state->downloadDirectory + foo);
        QCOMPARE(stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray(), storedFoo);
        QCOMPARE(other.requestCount("GET", bar) + other.requestCount("HEAD", bar), 0);
        QCOMPARE(f.server.requestCount("GET", foo) + f.server.requestCount("HEAD", foo),
                 throughTheDialog ? 0 : 2);
        QCOMPARE(f.dialogs.kinds(), dialogs);
    }
};

QTEST_GUILESS_MAIN(TestIndexLink)
#include "test_index_link.moc"
