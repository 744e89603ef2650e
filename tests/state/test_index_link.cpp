#include "state/index_link_validation.h"
#include "state_fixture.h"
#include "text/localized_texts.h"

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
        f.dialogs.indexLinkAnswers = {std::nullopt,
                                      QStringLiteral("http://nas.example.com:8080/setups")};

        QVERIFY(runTask(f.state->showIndexLinkSelectionDialog()).value);
        QCOMPARE(f.state->indexLink, before);
        QVERIFY(runTask(f.state->showIndexLinkSelectionDialog()).value);
        QCOMPARE(f.state->indexLink, QStringLiteral("http://nas.example.com:8080/setups/"));

        QCOMPARE(f.log.lines,
                 (QStringList{"[INFO] indexLink is now: " + before,
                              "[INFO] indexLink is now: http://nas.example.com:8080/setups/"}));
    }
};

QTEST_GUILESS_MAIN(TestIndexLink)
#include "test_index_link.moc"
