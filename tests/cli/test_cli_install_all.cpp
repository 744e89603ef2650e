#include "cli_runner.h"
#include "installer_samples.h"
#include "language_rows.h"
#include "test_http_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
        QVERIFY2(kit.contains("Setup_Browser_1.5.msi\t\t\tmsi\trecognised\t/qn /norestart\r\n"),
                 kit.constData());
        QVERIFY2(kit.contains("Setup_Tool_1.0.exe\t\t\tnsis\tadministrator\t/quiet /log=x\r\n"),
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
            QVERIFY2(run.err.contains(QDir::toNativeSeparators(QDir::cleanPath(target))),
                     qPrintable(run.err));
        }
        QVERIFY(!QFileInfo::exists(missing));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"notes.txt"});
        QCOMPARE(runCli({"install-all", "--to", folder.path(), "--json"}).exitCode, 2);
    }

    // The command's help names it; its help and usage errors are in the system's language.
    void helpAndUsageInBothLanguages_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("helpLine");
        QTest::addColumn<QString>("noFolder");
        QTest::addColumn<QString>("tryHelp");
        QTest::newRow("English") << "en_US.UTF-8"
                                 << "Copy the install script, its program and its kit"
                                 << "there is no folder "
                                 << "Try 'torvane-cli --help'.";
        QTest::newRow("French") << "fr_CA.UTF-8"
                                << "Copie le script d'installation, son programme et son kit"
                                << "il n'y a pas de dossier "
                                << "Essayez 'torvane-cli --help'.";
    }

    void helpAndUsageInBothLanguages() {
        QFETCH(QString, locale);
        QFETCH(QString, helpLine);
        QFETCH(QString, noFolder);
        QFETCH(QString, tryHelp);
        SKIP_LANGUAGE_ROW_ON_WINDOWS(locale.startsWith(u"fr"));
        const CliRun help = runCli({"install-all", "--help"}, {.language = locale});
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.contains(QStringLiteral("torvane-cli install-all [")),
                 qPrintable(help.out));
        QVERIFY2(help.out.contains(helpLine), qPrintable(help.out));

        QTemporaryDir folder;
        const QString missing = folder.filePath("Setups");
        const CliRun run = runCli({"install-all", "--to", missing}, {.language = locale});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(noFolder + QDir::toNativeSeparators(missing)),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(tryHelp), qPrintable(run.err));
    }

    void timeLimitThatIsNoNumberOfSeconds_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("a word") << "hour";
        QTest::newRow("negative") << "-1";
        QTest::newRow("with a unit") << "60s";
    }

    void timeLimitThatIsNoNumberOfSeconds() {
        QFETCH(QString, value);
        QTemporaryDir folder;
        writeFile(folder.filePath("Setup_Tool_1.0.exe"), nsisSample());
        const CliRun run =
            runCli({"install-all", "--to", folder.path(), "--wait", "--time-limit", value});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(
                     QStringLiteral("--time-limit needs a number of seconds, not '%1'").arg(value)),
                 qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(folder.filePath("install_all.kit")));
    }

    // With --json, a usage error is one JSON document on standard output as well.
    void usageErrorsAsJson_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("no folder") << QStringList{"--wait", "--json"} << "install-all needs --to";
        QTest::newRow("an unknown option")
            << QStringList{"--to", ".", "--wait", "--json", "--bogus"} << "bogus";
        QTest::newRow("a folder that is not there")
            << QStringList{"--to", "no such folder", "--wait", "--json"} << "there is no folder";
        QTest::newRow("--json without --wait")
            << QStringList{"--to", ".", "--json"} << "--json and --report go with --wait";
    }

    void usageErrorsAsJson() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QTemporaryDir folder;
        const CliRun run =
            runCli(QStringList{"install-all"} + arguments, {.workingDirectory = folder.path()});
        QCOMPARE(run.exitCode, 2);
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8());
        QVERIFY2(document.isObject(), qPrintable(run.out));
        QCOMPARE(document[QStringLiteral("status")].toInt(), 2);
        QVERIFY2(document[QStringLiteral("error")].toString().contains(error), qPrintable(run.out));
        QCOMPARE(document[QStringLiteral("setups")].toArray(), QJsonArray());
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
