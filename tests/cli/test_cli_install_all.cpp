#include "cli_runner.h"
#include "installer_samples.h"
#include "test_http_server.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCliInstallAll : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsTheScriptInTheFolderWithItsKit() {
#ifdef Q_OS_WIN
        QSKIP("on Windows the script runs for real: scripts/windows/test runs it under Wine");
#endif
        TestHttpServer server;
        server.setFile("Resources/switches.csv", "Software;Switches\nTool;/quiet /log=x\n");
        QTemporaryDir folder;
        writeFile(folder.filePath("Setup_Tool_1.0.exe"), nsisSample());
        writeFile(folder.filePath("Setup_Browser_1.5.msi"), msiSample());
        QTemporaryDir tools;
        // The desktop's opener, replaced by one that notes what it was asked to open.
        QFile opener(tools.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/opened\"\n");
        opener.close();
        opener.setPermissions(opener.permissions() | QFile::ExeOwner);
        QProcessEnvironment path;
        path.insert("PATH", tools.path() + u':' + qEnvironmentVariable("PATH"));

        const CliRun run =
            runCli({"install-all", "--to", folder.path(), "--index-link", server.baseLink()},
                   {.environment = path});

        QCOMPARE(run.exitCode, 0);
        QVERIFY(contentOf(folder.filePath("install_all.bat")).contains("install_all.exe"));
        const QByteArray kit = contentOf(folder.filePath("install_all.kit"));
        QVERIFY2(kit.contains("Setup_Browser_1.5.msi\t\tmsi\trecognised\t/qn /norestart\r\n"),
                 kit.constData());
        QVERIFY2(kit.contains("Setup_Tool_1.0.exe\t\tnsis\tadministrator\t/quiet /log=x\r\n"),
                 kit.constData());
        QCOMPARE(contentOf(tools.filePath("opened")).trimmed(),
                 folder.filePath("install_all.exe").toUtf8());
    }

    // A folder mistyped, or one without a setup, is a usage error that names it, and nothing is
    // made or written.
    void folderWithoutSetups() {
        QTemporaryDir folder;
        writeFile(folder.filePath("notes.txt"), "not a setup");
        const QString missing = folder.filePath("Setup");
        for (const QString& target : {missing, folder.path()}) {
            const CliRun run = runCli({"install-all", "--to", target});
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains(QDir::cleanPath(target)), qPrintable(run.err));
        }
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"notes.txt"});
        QCOMPARE(runCli({"install-all", "--to", folder.path(), "--json"}).exitCode, 2);
    }

    void scriptThatCannotBeWritten() {
        QTemporaryDir folder;
        writeFile(folder.filePath("Setup_Tool_1.0.exe"), nsisSample());
        QVERIFY(QDir(folder.path()).mkdir("install_all.bat"));

        const CliRun run =
            runCli({"install-all", "--to", folder.path(), "--index-link", "http://127.0.0.1:9/"});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Error while copying the installation script: ")),
                 qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCliInstallAll)
#include "test_cli_install_all.moc"
