#include "state_fixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace torvane;

namespace {

QByteArray asset() {
    QFile file(QStringLiteral(":/assets/install_all.bat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestInstallAll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesTheScriptAndStartsItInTheFolder() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        QFile old(folder + QStringLiteral("install_all.bat"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older script");
        old.close();

        QVERIFY(runTask(f.state->installAll()).value);

        QVERIFY(asset().contains("msiexec.exe\" /i"));
        QCOMPARE(contentOf(folder + QStringLiteral("install_all.bat")), asset());
        QCOMPARE(f.runner.runs.size(), 1);
        QCOMPARE(f.runner.runs[0].script, QStringLiteral("    start install_all.bat\n    exit"));
        QCOMPARE(f.runner.runs[0].script.size(), 34);
        QCOMPARE(f.runner.runs[0].workingDirectory, folder);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // A link named install_all.bat is replaced by the script; what it points to is not touched.
    void aLinkInThePlaceOfTheScriptIsReplaced() {
        StateFixture f;
        const QString folder = *f.state->downloadDirectory;
        QDir().mkpath(folder);
        const QString outside = f.folder.path() + QStringLiteral("/outside.txt");
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("not the script's");
        target.close();
        QVERIFY(QFile::link(outside, folder + QStringLiteral("install_all.bat")));

        QVERIFY(runTask(f.state->installAll()).value);

        const QFileInfo script(folder + QStringLiteral("install_all.bat"));
        QVERIFY(!script.isSymLink());
        QCOMPARE(contentOf(script.filePath()), asset());
        QCOMPARE(contentOf(outside), QByteArray("not the script's"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("install_all.bat")});
    }

    void folderPickedDuringTheCheckIsUsed() {
        StateFixture f;
        const QString chosen = f.folder.path() + QStringLiteral("/chosen");
        QDir().mkpath(chosen);
        f.state->downloadDirectory = f.folder.path() + QStringLiteral("/no/parent/");
        f.dialogs.folderChoices = {chosen};

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(contentOf(chosen + QStringLiteral("/install_all.bat")), asset());
        QCOMPARE(f.runner.runs[0].workingDirectory, chosen + u'/');
    }

    void copyFailureShowsTheCopyErrorAndStartsNothing() {
        StateFixture f;
        f.dialogs.folderChoices = {};
        f.state->downloadDirectory = f.folder.path() + QStringLiteral("/no/parent/");

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(f.dialogs.kinds(), (QStringList{"simple error", "folder choice", "simple error"}));
        QCOMPARE(f.dialogs.shown[2].title, QStringLiteral("Error"));
        QVERIFY2(f.dialogs.shown[2].text.startsWith(
                     QStringLiteral("Error while copying the installation script: Cannot write ")),
                 qPrintable(f.dialogs.shown[2].text));
        QVERIFY(f.runner.runs.isEmpty());
    }

    void folderStepFailureIsTitledInFrenchInBothLanguages() {
        StateFixture f;
        f.state->downloadDirectory.reset();
        f.dialogs.folderChoiceFailure =
            std::make_exception_ptr(FileSystemError(QStringLiteral("no folder picker")));

        QVERIFY(runTask(f.state->installAll()).value);

        QCOMPARE(f.dialogs.kinds(), (QStringList{"folder choice", "simple error"}));
        QCOMPARE(f.dialogs.shown[1].title, QStringLiteral("Erreur"));
        QCOMPARE(f.dialogs.shown[1].text,
                 QStringLiteral("Error while creating downloading folder: no folder picker"));
        QVERIFY(f.runner.runs.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInstallAll)
#include "test_install_all.moc"
