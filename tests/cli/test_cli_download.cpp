#include "cli_runner.h"
#include "test_http_server.h"
#include "unreachable_link.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using Fault = TestHttpServer::Fault;

namespace {

// Base, Dev and Office packs over four software; "Gone" is in the packs file but not on the index.
void serveIndex(TestHttpServer& server) {
    server.setListing({}, {"Resources/", "Setup_Editor_2.0.exe", "Setup_Browser_1.5.msi",
                           "Setup_Compiler_3.1.exe", "Setup_Office Suite_7.0.exe"});
    server.setListing("Resources/", {"packs.csv", "Setup_Torvane_1.3.0.exe"});
    server.setFile("Resources/packs.csv", "Software;Base;Dev;Office\n"
                                          "Editor;x;x\n"
                                          "Browser;x\n"
                                          "Compiler;;x\n"
                                          "Office Suite;;;x\n"
                                          "Gone;x\n");
    for (const char* file : {"Setup_Editor_2.0.exe", "Setup_Browser_1.5.msi",
                             "Setup_Compiler_3.1.exe", "Setup_Office Suite_7.0.exe"}) {
        server.setGeneratedFile(QString::fromUtf8(file), 50'000);
    }
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QJsonObject json(const CliRun& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

} // namespace

class TestCliDownload : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void packsAndChoices() {
        TestHttpServer server;
        serveIndex(server);
        QTemporaryDir folder;

        const CliRun run =
            runCli({"download", "--index-link", server.baseLink(), "--pack", "Dev", "--select",
                    "Office Suite", "--unselect", "Compiler", "--to", folder.path()});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(filesIn(folder.path()),
                 (QStringList{"Setup_Editor_2.0.exe", "Setup_Office Suite_7.0.exe"}));
        QVERIFY2(run.out.contains(QStringLiteral("Downloaded (2):\n  ")), qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("Not downloaded (0):")));
    }

    void failuresMakeTheStatusOneAndTheReportSaysWhy() {
        TestHttpServer server;
        serveIndex(server);
        server.setFault("Setup_Browser_1.5.msi", Fault{.method = "GET", .status = 500});
        QTemporaryDir folder;

        const CliRun run = runCli({"download", "--index-link", server.baseLink(), "--pack", "Base",
                                   "--to", folder.path(), "--json"});

        QCOMPARE(run.exitCode, 1);
        const QJsonObject report = json(run);
        QCOMPARE(report.value("downloaded").toArray(), QJsonArray{"Editor"});
        const QJsonArray failed = report.value("failed").toArray();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].toObject().value("name").toString(), QStringLiteral("Browser"));
        QVERIFY(failed[0].toObject().value("reason").toString().contains(
            QStringLiteral("HTTP status 500")));
        QCOMPARE(filesIn(folder.path()), QStringList{"Setup_Editor_2.0.exe"});
    }

    void skipExistingFetchesOnlyWhatIsMissing() {
        TestHttpServer server;
        serveIndex(server);
        QTemporaryDir folder;
        const QStringList arguments{
            "download", "--index-link", server.baseLink(), "--pack",          "Base",  "--pack",
            "Dev",      "--to",         folder.path(),     "--skip-existing", "--json"};
        QCOMPARE(runCli(arguments).exitCode, 0);
        QFile::remove(folder.filePath("Setup_Compiler_3.1.exe"));
        QFile truncated(folder.filePath("Setup_Browser_1.5.msi"));
        QVERIFY(truncated.resize(10));

        const CliRun again = runCli(arguments);

        QCOMPARE(again.exitCode, 0);
        QCOMPARE(json(again).value("skipped").toArray(), QJsonArray{"Editor"});
        QCOMPARE(json(again).value("downloaded").toArray(), (QJsonArray{"Browser", "Compiler"}));
        QCOMPARE(server.requestCount("GET", "Setup_Editor_2.0.exe"), 1);
        QCOMPARE(QFileInfo(folder.filePath("Setup_Browser_1.5.msi")).size(), 50'000);
    }

    void interruptCancelsTheBatch() {
        TestHttpServer server;
        serveIndex(server);
        server.setFault("Setup_Editor_2.0.exe", Fault{.method = "GET", .stallAfterBytes = 20'000});
        QTemporaryDir folder;

        const CliRun run =
            runCli({"download", "--index-link", server.baseLink(), "--pack", "Base", "--to",
                    folder.path(), "--json"},
                   QStringLiteral("en_US.UTF-8"), {}, [&server](QProcess& process) {
                       QTRY_VERIFY(server.requestCount("GET", "Setup_Editor_2.0.exe") +
                                       server.requestCount("GET", "Setup_Browser_1.5.msi") >
                                   0);
                       QTest::qWait(300);
                       ::kill(static_cast<pid_t>(process.processId()), SIGINT);
                   });

        QCOMPARE(run.exitCode, 1);
        const QJsonArray failed = json(run).value("failed").toArray();
        QVERIFY2(!failed.isEmpty(), qPrintable(run.out + run.err));
        for (const QJsonValue& failure : failed) {
            QCOMPARE(failure.toObject().value("reason").toString(),
                     QStringLiteral("Cancelled by user"));
        }
        QVERIFY(!QFileInfo::exists(folder.filePath("Setup_Editor_2.0.exe")));
    }

    void usageAndIndexErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown pack") << QStringList{"--pack", "Devv", "--to", "."} << 2
                                      << "unknown pack 'Devv'; did you mean: Dev";
        QTest::newRow("unknown software") << QStringList{"--select", "editor", "--to", "."} << 2
                                          << "unknown software 'editor'; did you mean: Editor";
        QTest::newRow("no folder") << QStringList{"--pack", "Dev"} << 2 << "no download folder";
        QTest::newRow("index unreachable")
            << QStringList{"--index-link", "unreachable", "--to", "."} << 3
            << "Error: Connection refused";
    }

    void usageAndIndexErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TestHttpServer server;
        serveIndex(server);
        arguments.replaceInStrings(QStringLiteral("unreachable"), unreachableLink());
        if (!arguments.contains(QStringLiteral("--index-link"))) {
            arguments << "--index-link" << server.baseLink();
        }
        const CliRun run = runCli(QStringList{"download"} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void installAllStartsTheScriptInTheFolder() {
        TestHttpServer server;
        QTemporaryDir folder;
        QTemporaryDir tools;
        // The desktop's opener, replaced by one that notes what it was asked to open.
        QFile opener(tools.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/opened\"\n");
        opener.close();
        opener.setPermissions(opener.permissions() | QFile::ExeOwner);
        QProcessEnvironment path;
        path.insert("PATH", tools.path() + u':' + qEnvironmentVariable("PATH"));

        const CliRun run = runCli({"install-all", "--to", folder.path()}, "en_US.UTF-8", path);

        QCOMPARE(run.exitCode, 0);
        QFile script(folder.filePath("install_all.bat"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        QVERIFY(script.readAll().contains("msiexec.exe /i"));
        QFile opened(tools.filePath("opened"));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll().trimmed(), folder.filePath("install_all.bat").toUtf8());
    }

    void updateCheck() {
        TestHttpServer server;
        serveIndex(server);
        QCOMPARE(runCli({"update", "--check", "--index-link", server.baseLink()}).exitCode, 10);
        server.setListing("Resources/", {"packs.csv", "Setup_Torvane_1.2.1.exe"});
        const CliRun upToDate = runCli({"update", "--check", "--index-link", server.baseLink()});
        QCOMPARE(upToDate.exitCode, 0);
        QCOMPARE(upToDate.out, QStringLiteral("Torvane is up to date.\n"));
    }
};

QTEST_GUILESS_MAIN(TestCliDownload)
#include "test_cli_download.moc"
