#include "download_test_support.h"
#include "platform/system_command_runner.h"
#include "signing_keys.h"
#include "state/self_update_model.h"
#include "state/update_folder.h"
#include "state_fixture.h"
#include "unreachable_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace torvane;

namespace {

const QString setupName = QStringLiteral("Resources/Setup_Torvane_1.3.0.exe");

// The setup the self-update stored in its own folder under `temporaryFolder`, or "" when none.
QString storedSetup(const QString& temporaryFolder) {
    const QDir dir(temporaryFolder);
    for (const QString& folder : dir.entryList({QStringLiteral("torvane-update-*")}, QDir::Dirs)) {
        const QString path = dir.filePath(folder + QStringLiteral("/Setup_Torvane_1.3.0.exe"));
        if (QFileInfo::exists(path)) {
            return path;
        }
    }
    return {};
}

QStringList updateFolders(const QString& temporaryFolder) {
    return QDir(temporaryFolder).entryList({QStringLiteral("torvane-update-*")}, QDir::Dirs);
}

// What the cleanup finds named as an update folder.
enum class Planted {
    // A link to a folder elsewhere.
    Link,
    // A folder of another user, with links inside.
    OtherUsers,
    // The user's folder, open to others, with links inside.
    Open,
    // The user's folder, closed to others as a run makes it, with links inside.
    Private,
};

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

constexpr QFile::Permissions openToOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Planted)

class TestSelfUpdate : public QObject {
    Q_OBJECT

    QByteArray m_setup = fileOfKind(setupName, QByteArray(300'000, 'T'));

    // The index offers the newer setup, signed by `maker`.
    void serveSignedSetup(StateFixture& f, SigningKeys& maker) const {
        f.state->updateSetupName = setupName;
        f.server.setFile(setupName, m_setup);
        f.server.setFile(setupName + QStringLiteral(".minisig"),
                         maker.sign(m_setup, QStringLiteral("Setup_Torvane_1.3.0.exe"), false));
    }

private Q_SLOTS:
    void signatureDecidesWhetherTheSetupStarts_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("status"); // empty: the setup starts
        QTest::newRow("prehashed signature") << "prehashed"
                                             << "";
        QTest::newRow("legacy signature") << "legacy"
                                          << "";
        QTest::newRow("signed with another key") << "other key"
                                                 << "made with another key";
        QTest::newRow("file changed after signing") << "tampered"
                                                    << "does not match its signature";
        QTest::newRow("trusted comment changed") << "comment"
                                                 << "trusted comment does not match";
        // Whoever controls the index cannot bring back an older setup under a newer name.
        QTest::newRow("signed for another file") << "renamed"
                                                 << "it is not for Setup_Torvane_1.3.0.exe";
        QTest::newRow("trusted comment without the file")
            << "own comment"
            << "it is not for Setup_Torvane_1.3.0.exe";
        QTest::newRow("no signature on the index") << "missing"
                                                   << "HTTP status 404";
        QTest::newRow("malformed signature") << "malformed"
                                             << "malformed signature";
        QTest::newRow("no key configured") << "no key"
                                           << "no public key is configured";
    }

    void signatureDecidesWhetherTheSetupStarts() {
        QFETCH(QString, fixture);
        QFETCH(QString, status);
        skipWithoutMinisign();
        SigningKeys maker(QStringLiteral("maker"));
        SigningKeys other(QStringLiteral("other"));
        QVERIFY2(!maker.publicKey.isEmpty(), "minisign could not make a key");

        StateFixture f(std::chrono::seconds(5), fixture == u"no key" ? QString() : maker.publicKey);
        f.state->updateSetupName = setupName;
        QByteArray signature =
            (fixture == u"other key" ? other : maker)
                .sign(m_setup,
                      fixture == u"renamed" ? QStringLiteral("Setup_Torvane_1.0.0.exe")
                                            : QStringLiteral("Setup_Torvane_1.3.0.exe"),
                      fixture == u"legacy",
                      fixture == u"own comment" ? QStringLiteral("Torvane 1.3.0") : QString());
        QByteArray served = m_setup;
        if (fixture == u"tampered") {
            served[1000] = 'X';
        } else if (fixture == u"comment") {
            signature.replace("file:Setup_Torvane_1.3.0.exe", "file:Setup_Torvane_9.9.9.exe");
        } else if (fixture == u"malformed") {
            signature = "untrusted comment: x\nnot base64 at all\ntrusted comment: y\nzz\n";
        }
        f.server.setFile(setupName, served);
        if (fixture != u"missing") {
            f.server.setFile(setupName + QStringLiteral(".minisig"), signature, "text/plain");
        }
        f.dialogs.selfUpdateAnswers = {SelfUpdateAnswer::Confirmed};
        QSignalSpy closing(f.state.get(), &MyHomePageState::closeRequested);

        QVERIFY(runTask(f.state->selfUpdate()).value);

        const QString stored = storedSetup(f.folder.path());
        if (status.isEmpty()) {
            QCOMPARE(f.dialogs.kinds(), (QStringList{"self-update", "confirmation"}));
            QCOMPARE(f.runner.runs.size(), 1);
            QCOMPARE(f.runner.runs[0].script, QStringLiteral("start \"\" \"%1\"").arg(stored));
            QCOMPARE(closing.size(), 1);
            QCOMPARE(readAll(stored), m_setup);
        } else {
            QCOMPARE(f.dialogs.kinds(), QStringList{"self-update"});
            QVERIFY2(f.dialogs.shown[0].text.contains(status), qPrintable(f.dialogs.shown[0].text));
            QVERIFY(f.runner.runs.isEmpty());
            QCOMPARE(closing.size(), 0);
            // The run's folder goes with the run.
            QTRY_COMPARE(updateFolders(f.folder.path()), QStringList{});
        }
    }

    void unreachableIndexSaysTheConnectionWasLost() {
        StateFixture f;
        f.state->catalogueLink = unreachableLink();
        f.state->updateSetupName = setupName;
        f.dialogs.selfUpdateAnswers = {SelfUpdateAnswer::Confirmed};

        QVERIFY(runTask(f.state->selfUpdate()).value);

        QCOMPARE(f.dialogs.kinds(), QStringList{"self-update"});
        QCOMPARE(f.dialogs.shown[0].text, QStringLiteral("The connection was lost."));
        QVERIFY(f.runner.runs.isEmpty());
    }

    void declinedConfirmationKeepsTheSetup() {
        skipWithoutMinisign();
        SigningKeys maker(QStringLiteral("maker"));
        StateFixture f(std::chrono::seconds(5), maker.publicKey);
        serveSignedSetup(f, maker);
        f.dialogs.selfUpdateAnswers = {SelfUpdateAnswer::Declined};

        QVERIFY(runTask(f.state->selfUpdate()).value);

        QVERIFY(f.runner.runs.isEmpty());
        QTest::qWait(50);
        QCOMPARE(readAll(storedSetup(f.folder.path())), m_setup);

        // A later start removes it, its run being over.
        f.state.reset();
        StateFixture later;
        later.settings.temporaryFolder = f.folder.path();
        later.useRunner(later.runner);
        later.state->removeLeftoverUpdateFolders();
        QCOMPARE(updateFolders(f.folder.path()), QStringList{});
    }

    // A folder of an earlier run goes at a later start once no process holds it, even when its
    // lock file names a process number now in use by a Torvane (numbers are reused, at once under
    // Wine). A run's own folder, and one still being made, stay.
    void leftoverUpdateFoldersGoOnceFree() {
        QTemporaryDir temporary;
        const QString left = temporary.filePath(QStringLiteral("torvane-update-AbCdEf"));
        QVERIFY(QDir().mkpath(left));
        QVERIFY(QFile::setPermissions(left, ownerOnly));
        QFile oldLock(left + QStringLiteral("/.lock"));
        QVERIFY(oldLock.open(QIODevice::WriteOnly));
        oldLock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                      QCoreApplication::applicationName().toUtf8() + '\n' +
                      QSysInfo::machineHostName().toUtf8() + '\n');
        oldLock.close();
        const QString beingMade = temporary.filePath(QStringLiteral("torvane-update-GhIjKl"));
        QVERIFY(QDir().mkpath(beingMade));
        const UpdateFolder running(temporary.path());
        QVERIFY2(running.isValid(), qPrintable(running.errorString()));

        UpdateFolder::removeLeftovers(temporary.path());

        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(beingMade));
        QVERIFY(QFileInfo::exists(running.path() + QStringLiteral("/.lock")));
    }

    // Any user may make a folder named as an update folder in a shared temporary folder, or a
    // link named so: the cleanup touches only the user's own folders that are closed to others,
    // and follows no link, so that nothing outside them is ever removed.
    void leftoverCleanupStaysInsideTheUsersFolders_data() {
        QTest::addColumn<Planted>("planted");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a link to another folder") << Planted::Link << false;
        QTest::newRow("a folder of another user") << Planted::OtherUsers << false;
        QTest::newRow("the user's folder, open to others") << Planted::Open << false;
        QTest::newRow("the user's private folder, links inside") << Planted::Private << true;
    }

    void leftoverCleanupStaysInsideTheUsersFolders() {
#ifdef Q_OS_WIN
        QSKIP("the user's own temporary folder is no one else's on Windows");
#else
        QFETCH(Planted, planted);
        QFETCH(bool, removed);
        if (planted == Planted::OtherUsers && ::geteuid() != 0) {
            QSKIP("only root can make a folder of another user");
        }
        QTemporaryDir temporary;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkpath(victim + QStringLiteral("/sub")));
        QVERIFY(writeFile(victim + QStringLiteral("/.lock"), "a lock of its own"));
        for (int i = 0; i < 200; ++i) {
            QVERIFY(writeFile(victim + QStringLiteral("/sub/file%1.txt").arg(i), "keep me"));
        }
        const QString folder = temporary.filePath(QStringLiteral("torvane-update-Planted"));
        if (planted == Planted::Link) {
            QVERIFY(QFile::link(victim, folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(writeFile(folder + QStringLiteral("/.lock"), {}));
            QVERIFY(QFile::link(victim + QStringLiteral("/sub"), folder + QStringLiteral("/sub")));
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/inner")));
            QVERIFY(QFile::link(victim, folder + QStringLiteral("/inner/documents")));
            QVERIFY(QFile::link(victim + QStringLiteral("/sub/file0.txt"),
                                folder + QStringLiteral("/inner/file0.txt")));
            QVERIFY(QFile::setPermissions(
                folder, planted == Planted::Open ? ownerOnly | openToOthers : ownerOnly));
            if (planted == Planted::OtherUsers) {
                QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
            }
        }

        UpdateFolder::removeLeftovers(temporary.path());

        QCOMPARE(QDir(victim + QStringLiteral("/sub")).entryList(QDir::Files).size(), 200);
        QVERIFY(QFileInfo::exists(victim + QStringLiteral("/.lock")));
        QCOMPARE(QFileInfo(folder).exists() || QFileInfo(folder).isSymLink(), !removed);
#endif
    }

    // The new setup's transfer resumes where it broke off, and the whole file is what gets
    // checked and started.
    void brokenSetupTransferResumes() {
        skipWithoutMinisign();
        SigningKeys maker(QStringLiteral("maker"));
        StateFixture f(std::chrono::seconds(5), maker.publicKey);
        f.settings.network.resumePause = std::chrono::milliseconds(10);
        f.useRunner(f.runner);
        serveSignedSetup(f, maker);
        f.server.setValidators(setupName, "\"1.3.0\"", {});
        f.server.setFault(setupName, TestHttpServer::Fault{.method = "GET",
                                                           .breakAfterBytes = {100'000, 50'000}});
        f.dialogs.selfUpdateAnswers = {SelfUpdateAnswer::Confirmed};
        QSignalSpy closing(f.state.get(), &MyHomePageState::closeRequested);

        QVERIFY(runTask(f.state->selfUpdate()).value);

        QCOMPARE(f.server.requestCount("GET", setupName), 3);
        QCOMPARE(closing.size(), 1);
        QCOMPARE(readAll(storedSetup(f.folder.path())), m_setup);
    }

    // The setup is checked again, held closed to writers, right before it starts: a file
    // replaced while the user made up their mind is not started, and the dialog says why.
    void setupReplacedBeforeTheStartIsRefused() {
        skipWithoutMinisign();
        SigningKeys maker(QStringLiteral("maker"));
        StateFixture f(std::chrono::seconds(5), maker.publicKey);
        serveSignedSetup(f, maker);
        f.dialogs.selfUpdateAnswers = {SelfUpdateAnswer::Confirmed};
        f.dialogs.beforeConfirming = [&f] {
            QFile setup(storedSetup(f.folder.path()));
            QVERIFY(setup.open(QIODevice::WriteOnly));
            setup.write(QByteArray(300'000, 'E'));
        };
        QSignalSpy closing(f.state.get(), &MyHomePageState::closeRequested);

        QVERIFY(runTask(f.state->selfUpdate()).value);

        QVERIFY(f.runner.runs.isEmpty());
        QCOMPARE(closing.size(), 0);
        QCOMPARE(f.dialogs.kinds(), (QStringList{"self-update", "confirmation", "self-update"}));
        QVERIFY2(f.dialogs.shown[2].text.contains(QStringLiteral("does not match its signature")),
                 qPrintable(f.dialogs.shown[2].text));
        QVERIFY(f.log.lines.filter(QStringLiteral("Self-update failed: ")).size() == 1);
    }

    // A setup that cannot be started is not reported as started: the window stays, the reason
    // is logged and shown.
    void setupThatCannotStartIsReported_data() {
        QTest::addColumn<QString>("opener"); // the opener's script; none when empty
        QTest::addColumn<QString>("reason");
        QTest::newRow("no opener") << QString() << "Cannot start xdg-open";
        QTest::newRow("opener fails") << "#!/bin/sh\nexit 3\n"
                                      << "ended with status 3";
    }

    void setupThatCannotStartIsReported() {
#ifdef Q_OS_WIN
        QSKIP("Windows starts a setup through cmd.exe, whose start is tried under Wine apart");
#else
        QFETCH(QString, opener);
        QFETCH(QString, reason);
        skipWithoutMinisign();
        SigningKeys maker(QStringLiteral("maker"));
        StateFixture f(std::chrono::seconds(5), maker.publicKey);
        SystemCommandRunner runner;
        f.useRunner(runner);
        serveSignedSetup(f, maker);
        f.dialogs.selfUpdateAnswers = {SelfUpdateAnswer::Confirmed};
        QSignalSpy closing(f.state.get(), &MyHomePageState::closeRequested);

        // The only programs found are those of a folder made for the test.
        QTemporaryDir bin;
        if (!opener.isEmpty()) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(opener.toUtf8());
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        const auto outcome = runTask(f.state->selfUpdate());
        qputenv("PATH", path);

        QVERIFY(outcome.value);
        QCOMPARE(closing.size(), 0);
        QCOMPARE(f.dialogs.kinds(), (QStringList{"self-update", "confirmation", "self-update"}));
        QVERIFY2(f.dialogs.shown[2].text.contains(reason), qPrintable(f.dialogs.shown[2].text));
        QVERIFY2(f.log.lines.filter(QStringLiteral("Self-update failed: ")).size() == 1,
                 qPrintable(f.log.lines.join(u'\n')));
#endif
    }

    void progressShowsWholeHundredthsAndTheEnd() {
        SelfUpdateModel model;
        QSignalSpy changes(&model.progressValue, &ObservableNumber::changed);
        for (const double fraction : {0.004, 0.009, 0.010, 0.015, 0.0201, 0.9999, 1.0}) {
            model.reportProgress(fraction);
        }
        QCOMPARE(changes.size(), 4); // 0.010, 0.0201, 0.9999, 1.0
        QCOMPARE(model.progressValue.value(), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestSelfUpdate)
#include "test_self_update.moc"
