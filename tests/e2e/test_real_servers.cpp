#include "download/single_download.h"
#include "download_test_support.h"
#include "net/errors.h"
#include "net/http_client.h"
#include "real_servers.h"
#include "test_http_server.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(RealServer::Kind)

namespace {

// What the site written by scripts/sample-index offers, as a person reading its files and its
// packs file finds it: the newest release of each software, by numeric version order, for a 64-bit
// PC in English (the tests' language) where the names say; unversioned files by their exact path.
// An empty path: not on the index.
struct KnownSoftware {
    QString name;
    QString indexPath;
    QStringList packs;
};

QList<KnownSoftware> knownSoftwares() {
    const auto s = [](const char* name, const char* path, const char* packs) {
        return KnownSoftware{QString::fromUtf8(name), QString::fromUtf8(path),
                             QString::fromUtf8(packs).split(u',', Qt::SkipEmptyParts)};
    };
    return {
        s("7-Zip", "Setup_7-Zip_23.01_x64.exe", "Base,Dev,Office"),
        s("Firefox", "Setup_Firefox_120.0.1_en-US.exe", "Base,Office,Multimedia"),
        s("VLC", "Setup_VLC_3.0.20.exe", "Base,Multimedia"),
        s("LibreOffice", "Setup_LibreOffice_7.6.4.msi", "Office"),
        s("Thunderbird", "Setup_Thunderbird_115.6.0.exe", "Office"),
        s("Notepad Next", "Setup_Notepad Next_0.7.exe", "Dev"),
        s("Git", "Setup_Git_2.43.0-64-bit.exe", "Dev"),
        s("Python", "Setup_Python_3.12.1.exe", "Dev"),
        s("KeePassXC", "Setup_KeePassXC_2.7.6.msi", "Base,Dev,Office"),
        s("GIMP", "Setup_GIMP_2.10.36.exe", "Graphics"),
        s("Inkscape", "Setup_Inkscape_1.3.2.msi", "Graphics"),
        s("Blender", "Setup_Blender_4.0.2.msi", "Multimedia,Graphics"),
        s("Audacity", "Setup_Audacity_3.4.2.exe", "Multimedia"),
        s("OBS Studio", "Setup_OBS Studio_30.0.2.exe", "Multimedia"),
        s("Paint.NET", "Setup_Paint.NET_5.0.11.exe", "Graphics"),
        s("Shotcut", "Setup_Shotcut_23.12.15.exe", "Multimedia"),
        s("HandBrake", "HandBrake_1.7.1.exe", "Multimedia"),
        s("PuTTY", "PuTTY_0.80.msi", "Dev"),
        s("WinSCP", "WinSCP_6.1.2.exe", "Dev"),
        s("Fonts Pack.zip", "Fonts Pack.zip", "Base,Office,Graphics"),
        s("Tools/Sysinternals Suite.zip", "Tools/Sysinternals Suite.zip", "Dev"),
        s("Tools/Drivers/Printer Driver.zip", "Tools/Drivers/Printer Driver.zip", "Base"),
        s("CCleaner", "", "Base"),
    };
}

// Sorted by character codes; "Extra" is in the header but marks no software.
const QStringList knownPacks = {QStringLiteral("Base"), QStringLiteral("Dev"),
                                QStringLiteral("Graphics"), QStringLiteral("Multimedia"),
                                QStringLiteral("Office")};
const QString knownUpdate = QStringLiteral("Resources/Setup_Torvane_1.3.0.exe");

const QStringList skippedFolders = {QStringLiteral("softwares_setups/"),
                                    QStringLiteral("updater_setups/")};

constexpr QFile::Permissions worldReadable = QFile::ReadOwner | QFile::WriteOwner |
                                             QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                             QFile::ReadOther | QFile::ExeOther;

// Writes the sample into `folder`; returns what went wrong, or nothing.
QString writeSample(const QString& folder) {
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(TORVANE_SOURCE_DIR "/scripts/sample-index"), {folder});
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0) {
        return QStringLiteral("scripts/sample-index failed: ") + script.errorString() +
               QString::fromUtf8(script.readAll());
    }
    return {};
}

// Every file of the sample, by its path relative to the sample, as the index serves it.
QStringList sampleFiles(const QString& sample) {
    QStringList files;
    QDirIterator it(sample, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(sample).relativeFilePath(it.next());
    }
    return files;
}

struct CliRun {
    int exitCode = -1;
    QString log;
    QJsonObject document;
    QString failure; // the run itself went wrong (not started, crashed, not JSON)
};

// Runs torvane-cli with `arguments` and --index-link, --json.
CliRun runCli(QStringList arguments, const QString& indexLink) {
    CliRun run;
    QProcess cli;
    arguments << QStringLiteral("--index-link") << indexLink << QStringLiteral("--json");
    cli.start(QStringLiteral(TORVANE_CLI), arguments);
    if (!cli.waitForFinished(120000) || cli.exitStatus() != QProcess::NormalExit) {
        run.failure = QStringLiteral("torvane-cli did not finish: ") + cli.errorString();
        return run;
    }
    run.exitCode = cli.exitCode();
    run.log = QString::fromUtf8(cli.readAllStandardError());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(cli.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        run.failure = QStringLiteral("torvane-cli printed no JSON object: ") + error.errorString();
        return run;
    }
    run.document = document.object();
    return run;
}

CliRun runCatalogue(const QString& indexLink) {
    return runCli({QStringLiteral("catalogue")}, indexLink);
}

// Writes `bytes` into `path`, making its folders.
bool writeFileAndFolders(const QString& path, const QByteArray& bytes) {
    return QDir().mkpath(QFileInfo(path).path()) && writeFile(path, bytes);
}

// Names as companies give them, which servers percent-encode in their listings: each setup's
// software as the packs file names it, and its path on the index.
const QList<std::pair<QString, QString>> awkwardSetups = {
    {QStringLiteral("Café"), QStringLiteral("Setup_Café_1.0.exe")},
    {QStringLiteral("Notepad++"), QStringLiteral("Setup_Notepad++_8.6.5.exe")},
    {QStringLiteral("A&B"), QStringLiteral("Setup_A&B_1.0.exe")},
    {QStringLiteral("100%"), QStringLiteral("Setup_100%_1.0.msi")},
    {QStringLiteral("C#"), QStringLiteral("Setup_C#_1.0.exe")},
    {QStringLiteral("日本語"), QStringLiteral("Setup_日本語_1.0.exe")},
    {QStringLiteral("Zoë Tools"), QStringLiteral("Setup_Zoë Tools_1.0.exe")},
    // A "%" followed by hex digits is part of the name, not an escape of "A".
    {QStringLiteral("%41"), QStringLiteral("Setup_%41_1.0.exe")},
    {QStringLiteral("A"), QStringLiteral("Setup_A_2.0.exe")},
    {QStringLiteral("Logiciels Comptabilité/Setup_Compta_4.0.exe [unversioned]"),
     QStringLiteral("Logiciels Comptabilité/Setup_Compta_4.0.exe")},
    {QStringLiteral("Outils & Co/Réseau #2/Setup_Net.zip [unversioned]"),
     QStringLiteral("Outils & Co/Réseau #2/Setup_Net.zip")},
};

// The bytes of an awkward setup: its own name, so that a request for another file shows.
QByteArray awkwardBytes(const QString& path) {
    return fileOfKind(path, (QStringLiteral("setup at ") + path + u'\n').toUtf8().repeated(200));
}

// The part of a catalogue that must not depend on the server, in a form QCOMPARE prints.
QByteArray serverIndependentPart(const QJsonObject& document) {
    QJsonArray softwares;
    for (const QJsonValue& software : document[u"softwares"].toArray()) {
        softwares.append(QJsonObject{{QStringLiteral("name"), software[u"name"]},
                                     {QStringLiteral("indexPath"), software[u"indexPath"]},
                                     {QStringLiteral("packs"), software[u"packs"]}});
    }
    return QJsonDocument(
               QJsonObject{{QStringLiteral("softwares"), softwares},
                           {QStringLiteral("packs"), document[u"packs"]},
                           {QStringLiteral("updateSetupName"), document[u"updateSetupName"]}})
        .toJson(QJsonDocument::Indented);
}

QStringList toStringList(const QJsonValue& array) {
    QStringList list;
    for (const QJsonValue& value : array.toArray()) {
        list << value.toString();
    }
    return list;
}

// The softwares of a catalogue against the known ones; those whose setup lies under `refused`
// must be missing from the index.
void compareWithKnownSoftwares(const QJsonArray& softwares, const QString& refused = {}) {
    const QList<KnownSoftware> known = knownSoftwares();
    QCOMPARE(softwares.size(), known.size());
    for (qsizetype i = 0; i < known.size(); ++i) {
        const QJsonValue software = softwares[i];
        QCOMPARE(software[u"name"].toString(), known[i].name);
        const bool missing = known[i].indexPath.isEmpty() ||
                             (!refused.isEmpty() && known[i].indexPath.startsWith(refused));
        if (missing) {
            QVERIFY2(software[u"indexPath"].isNull(), qPrintable(known[i].name));
        } else {
            QCOMPARE(software[u"indexPath"].toString(), known[i].indexPath);
        }
        QCOMPARE(toStringList(software[u"packs"]), known[i].packs);
    }
}

} // namespace

class TestRealServers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(m_site.isValid(), qPrintable(m_site.errorString()));
        QVERIFY(QFile::setPermissions(m_site.path(), worldReadable));
        m_sample = m_site.filePath(QStringLiteral("index"));
        const QString failure = writeSample(m_sample);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void knownCatalogue_data() {
        QTest::addColumn<RealServer::Kind>("kind");
        for (const auto kind :
             {RealServer::Kind::Apache, RealServer::Kind::Nginx, RealServer::Kind::Python}) {
            QTest::newRow(qPrintable(RealServer::kindName(kind))) << kind;
        }
    }

    void knownCatalogue() {
        QFETCH(RealServer::Kind, kind);
        RealServer server(kind, m_sample);
        QVERIFY2(server.start(), qPrintable(server.errorString()));

        const CliRun run = runCatalogue(server.baseLink());
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + u'\n' + run.log));
        QVERIFY2(run.exitCode == 0, qPrintable(run.log));

        compareWithKnownSoftwares(run.document[u"softwares"].toArray());
        QCOMPARE(toStringList(run.document[u"packs"]), knownPacks);
        QCOMPARE(run.document[u"updateSetupName"].toString(), knownUpdate);

        // Every file is reached, at any depth, except under the two skipped top-level folders;
        // a folder of the same name deeper down is read.
        const QStringList entries = toStringList(run.document[u"entries"]);
        for (const QString& file : sampleFiles(m_sample)) {
            const bool skipped = std::ranges::any_of(
                skippedFolders, [&](const QString& folder) { return file.startsWith(folder); });
            QVERIFY2(entries.contains(file) != skipped, qPrintable(file));
        }
        QVERIFY(entries.contains(QStringLiteral("Tools/softwares_setups/Legacy Tool.zip")));
        for (const QString& folder : skippedFolders) {
            QVERIFY2(entries.contains(folder), qPrintable(folder));
        }

        m_catalogues.insert(RealServer::kindName(kind), serverIndependentPart(run.document));
    }

    // The servers write different listings (parent and sort links, order, layout): the catalogue
    // must not show it.
    void everyServerGivesTheSameCatalogue() {
        QVERIFY2(m_catalogues.size() == 3, "knownCatalogue must run first for every server");
        const QByteArray apache = m_catalogues.value(QStringLiteral("Apache"));
        for (auto it = m_catalogues.cbegin(); it != m_catalogues.cend(); ++it) {
            QVERIFY2(it.value() == apache, qPrintable(it.key() + u'\n' + it.value()));
        }
    }

    // A sub-folder the server refuses (listed, but 403) is left out; the rest of the catalogue
    // comes out. Python's server runs as root here and would read the folder anyway.
    void refusedFolderIsSkipped_data() {
        QTest::addColumn<RealServer::Kind>("kind");
        for (const auto kind : {RealServer::Kind::Apache, RealServer::Kind::Nginx}) {
            QTest::newRow(qPrintable(RealServer::kindName(kind))) << kind;
        }
    }

    void refusedFolderIsSkipped() {
        QFETCH(RealServer::Kind, kind);
        QTemporaryDir site;
        QVERIFY(QFile::setPermissions(site.path(), worldReadable));
        const QString sample = site.filePath(QStringLiteral("index"));
        const QString failure = writeSample(sample);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // Searchable but not readable: still listed by its parent (Apache hides a folder it
        // cannot enter at all), and its own listing answers 403.
        const QString tools = sample + QStringLiteral("/Tools");
        QVERIFY(QFile::setPermissions(tools, QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(tools, worldReadable); });

        RealServer server(kind, sample);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const CliRun run = runCatalogue(server.baseLink());
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + u'\n' + run.log));
        QVERIFY2(run.exitCode == 0, qPrintable(run.log));

        const QString warning = QStringLiteral("[WARNING] ");
        const QString failed = QStringLiteral("Searching executables into ") + server.baseLink() +
                               QStringLiteral("Tools/... FAILED (Reason: ");
        const QStringList lines = run.log.split(u'\n');
        QVERIFY2(std::ranges::any_of(lines,
                                     [&](const QString& line) {
                                         return line.startsWith(warning) && line.contains(failed);
                                     }),
                 qPrintable(run.log));

        compareWithKnownSoftwares(run.document[u"softwares"].toArray(), QStringLiteral("Tools/"));
        QCOMPARE(toStringList(run.document[u"packs"]), knownPacks);
        QCOMPARE(run.document[u"updateSetupName"].toString(), knownUpdate);
    }

    // Every server percent-encodes these names its own way: each one is found under its own
    // name and its setup downloaded byte for byte under that name.
    void awkwardNamesAreFoundAndDownloaded_data() {
        QTest::addColumn<RealServer::Kind>("kind");
        for (const auto kind :
             {RealServer::Kind::Apache, RealServer::Kind::Nginx, RealServer::Kind::Python}) {
            QTest::newRow(qPrintable(RealServer::kindName(kind))) << kind;
        }
    }

    void awkwardNamesAreFoundAndDownloaded() {
        QFETCH(RealServer::Kind, kind);
        QTemporaryDir site;
        QVERIFY(QFile::setPermissions(site.path(), worldReadable));
        const QString index = site.filePath(QStringLiteral("index"));
        QByteArray packs = "Software;Awkward\r\n";
        for (const auto& [name, path] : awkwardSetups) {
            QVERIFY(writeFileAndFolders(index + u'/' + path, awkwardBytes(path)));
            packs += name.toUtf8() + ";x\r\n";
        }
        QVERIFY(writeFileAndFolders(index + QStringLiteral("/Resources/packs.csv"), packs));
        QVERIFY(
            writeFileAndFolders(index + QStringLiteral("/Resources/Setup_Torvane_1.2.1.exe"), "x"));
        for (QDirIterator it(index, QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QVERIFY(QFile::setPermissions(it.next(), worldReadable));
        }
        QVERIFY(QFile::setPermissions(index, worldReadable));

        RealServer server(kind, index);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir downloads;
        const CliRun run =
            runCli({QStringLiteral("download"), QStringLiteral("--pack"), QStringLiteral("Awkward"),
                    QStringLiteral("--to"), downloads.path()},
                   server.baseLink());
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + u'\n' + run.log));
        QVERIFY2(run.exitCode == 0, qPrintable(run.log));
        QCOMPARE(toStringList(run.document[u"downloaded"]).size(), awkwardSetups.size());

        QStringList stored;
        for (const auto& [name, path] : awkwardSetups) {
            QString storedName = path;
            storedName.replace(u'/', QStringLiteral("__"));
            stored << storedName;
            QCOMPARE(readFile(downloads.filePath(storedName)), awkwardBytes(path));
        }
        stored.sort();
        QCOMPARE(folderEntries(downloads.path()), stored);
    }

    // Setups from an application server behind nginx, which compresses on the fly what the
    // client accepts: a setup is stored byte for byte, and one the application server stops
    // sending midway (after announcing its length, or in chunks) is never stored. Each cut is
    // tried 20 times: through nginx the old client stored such a body 1 to 2 times in 20-30 runs.
    void setupsBehindAReverseProxy() {
        using Fault = TestHttpServer::Fault;
        constexpr qint64 size = 200'000;
        TestHttpServer upstream;
        upstream.setGeneratedFile(QStringLiteral("Setup_App_1.0.exe"), size);
        RealServer proxy(RealServer::Kind::Nginx, m_site.path());
        proxy.proxyTo(upstream.baseLink());
        QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
        torvane::HttpClient network;

        struct Case {
            const char* name;
            std::optional<Fault> fault;
            int runs;
        };
        const std::vector<Case> cases{
            {"whole", std::nullopt, 1},
            {"cut after its announced length began",
             Fault{.method = "GET", .dropAfterBytes = 50'000}, 20},
            {"cut between chunks",
             Fault{.method = "GET",
                   .chunked = true,
                   .cutChunkedAt = 5 * 10'007,
                   .chunkBytes = 10'000},
             20},
            {"cut inside a chunk",
             Fault{.method = "GET",
                   .chunked = true,
                   .cutChunkedAt = 5 * 10'007 + 3'000,
                   .chunkBytes = 10'000},
             20},
        };
        for (const Case& c : cases) {
            upstream.clearFaults();
            if (c.fault) {
                upstream.setFault(QStringLiteral("Setup_App_1.0.exe"), *c.fault);
            }
            for (int run = 0; run < c.runs; ++run) {
                QTemporaryDir dir;
                const QString target = dir.filePath(QStringLiteral("Setup_App_1.0.exe"));
                torvane::SingleDownload job(
                    network, {}, target,
                    QUrl(proxy.baseLink() + QStringLiteral("Setup_App_1.0.exe")));
                runTask(job.start());
                const auto completed = outcomeOf(job);
                const QString name =
                    QStringLiteral("%1, run %2").arg(QString::fromLatin1(c.name)).arg(run);
                if (!c.fault) {
                    QVERIFY2(completed.value,
                             qPrintable(name + u' ' + torvane::errorText(completed.error)));
                    QCOMPARE(readFile(target), generatedBytes(size));
                } else {
                    QVERIFY2(completed.failedWith<torvane::HttpProtocolError>(),
                             qPrintable(name + u' ' + torvane::errorText(completed.error)));
                    QCOMPARE(folderEntries(dir.path()), QStringList{});
                }
            }
        }
    }

private:
    QTemporaryDir m_site;
    QString m_sample;
    QMap<QString, QByteArray> m_catalogues;
};

QTEST_GUILESS_MAIN(TestRealServers)
#include "test_real_servers.moc"
