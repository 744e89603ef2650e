#include "net/errors.h"
#include "state_fixture.h"
#include "unreachable_link.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace torvane;

namespace {

// A system where nothing can be started: every command fails.
struct FailingRunner : CommandRunner {
    QCoro::Task<> run(QString, QString) override {
        throw FileSystemError(QStringLiteral("no command interpreter"));
        co_return;
    }
};

// Starts the flow a button of the window starts.
QCoro::Task<> startFlow(MyHomePageState& state, const QString& flow) {
    if (flow == u"refresh") {
        return state.refresh();
    }
    if (flow == u"download") {
        return state.download();
    }
    if (flow == u"install-all") {
        return state.installAll();
    }
    if (flow == u"self-update") {
        return state.selfUpdate();
    }
    if (flow == u"folder") {
        return state.changeDownloadDirectory();
    }
    if (flow == u"index link") {
        return state.showIndexLinkSelectionDialog();
    }
    return state.showAboutDialog();
}

} // namespace

// Every flow a button starts, where everything fails at once (nothing can be started, the folder
// picker fails, the index cannot be reached): none ends in a failure left uncaught, and each
// says what failed.
class TestFlowFailures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noFlowEndsInAnUncaughtFailure_data() {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("said"); // what a dialog says, in part
        QTest::newRow("refresh") << "refresh"
                                 << "Connection refused";
        QTest::newRow("download") << "download"
                                  << "no folder picker";
        QTest::newRow("install-all") << "install-all"
                                     << "no command interpreter";
        QTest::newRow("self-update") << "self-update"
                                     << "";
        QTest::newRow("folder") << "folder"
                                << "no folder picker";
        QTest::newRow("index link") << "index link"
                                    << "Connection refused";
        QTest::newRow("about") << "about"
                               << "";
    }

    void noFlowEndsInAnUncaughtFailure() {
        QFETCH(QString, flow);
        QFETCH(QString, said);
        StateFixture f;
        FailingRunner failing;
        f.useRunner(failing);
        f.serveSetups({"A"});
        QVERIFY(f.refresh());
        f.activateAllPacks();
        f.dialogs.shown.clear();
        const QString unreachable = unreachableLink();
        f.state->updateSetupName = QStringLiteral("Resources/Setup_Torvane_9.0.exe");
        f.state->catalogueLink = unreachable;
        f.dialogs.indexLinkAnswers = {unreachable};
        if (flow == u"refresh") {
            f.state->indexLink = unreachable;
        }
        if (flow == u"download") {
            f.state->downloadDirectory.reset();
        }
        if (flow == u"install-all") {
            // A setup to install, or install-all refuses the folder before it starts anything.
            QDir().mkpath(*f.state->downloadDirectory);
            QFile setup(*f.state->downloadDirectory + QStringLiteral("Setup_A_1.0.exe"));
            QVERIFY(setup.open(QIODevice::WriteOnly));
        }
        f.dialogs.folderChoiceFailure =
            std::make_exception_ptr(FileSystemError(QStringLiteral("no folder picker")));

        const TaskOutcome<void> outcome = runTask(startFlow(*f.state, flow));

        QVERIFY2(!outcome.error, qPrintable(errorText(outcome.error)));
        QVERIFY(!f.dialogs.shown.isEmpty());
        if (!said.isEmpty()) {
            QStringList texts;
            for (const auto& dialog : f.dialogs.shown) {
                texts << dialog.text;
            }
            QVERIFY2(texts.join(u'\n').contains(said), qPrintable(texts.join(u'\n')));
        }
    }
};

QTEST_GUILESS_MAIN(TestFlowFailures)
#include "test_flow_failures.moc"
