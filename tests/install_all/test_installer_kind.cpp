#include "install_all/installer_kind.h"
#include "installer_samples.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace torvane::install_all;

Q_DECLARE_METATYPE(InstallerKind)

namespace {

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

// Runs a tool of the machine in `folder`; the test fails when it is missing or fails.
bool runTool(const QString& tool, const QStringList& arguments, const QString& folder) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        qWarning("%s is missing: scripts/setup installs it", qPrintable(tool));
        return false;
    }
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(tool, arguments);
    return process.waitForFinished(120'000) && process.exitCode() == 0;
}

} // namespace

class TestInstallerKind : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void markers_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<InstallerKind>("kind");
        QTest::newRow("Windows Installer package")
            << compound(msiClass) << InstallerKind::windowsInstaller;
        QTest::newRow("another compound file (a document)")
            << compound(QByteArray(16, '\x11')) << InstallerKind::unknown;
        QTest::newRow("NSIS header after the program")
            << program({".text", ".rsrc"}, QByteArray(100, 'r'), nsisHeader + "data")
            << InstallerKind::nsis;
        QTest::newRow("NSIS header at the next 512-byte boundary")
            << program({".text"}, {}, QByteArray(1024, '\0') + nsisHeader) << InstallerKind::nsis;
        QTest::newRow("NSIS signature off a boundary")
            << program({".text"}, {}, QByteArray(100, '\0') + nsisHeader) << InstallerKind::unknown;
        QTest::newRow("Inno Setup, table in the resources")
            << innoWithTableInResources() << InstallerKind::innoSetup;
        QTest::newRow("Inno Setup, table pointed to from the DOS header")
            << innoPointedToFromDosHeader() << InstallerKind::innoSetup;
        QTest::newRow("Inno Setup table leading nowhere")
            << program({".rsrc"},
                       QByteArray("rDlPtS02\x87\x65Vx") + little(1, 4) + QByteArray(40, '\x7F'))
            << InstallerKind::unknown;
        QTest::newRow("WiX bundle section")
            << program({".text", ".wixburn", ".rsrc"}) << InstallerKind::wixBundle;
        QTest::newRow("InstallShield launcher")
            << program({".text", ".rsrc"}, utf16("CompanyName InstallShield Software Corp"))
            << InstallerKind::installShield;
        QTest::newRow("InstallShield launcher carrying a package")
            << program({".text", ".rsrc"}, utf16("InstallShield"),
                       QByteArray(4096, 'x') + compound(msiClass))
            << InstallerKind::installShieldMsi;
        QTest::newRow("a plain program")
            << program({".text", ".rsrc"}, utf16("Setup")) << InstallerKind::unknown;
        QTest::newRow("text") << QByteArray("MZ is not enough") << InstallerKind::unknown;
        QTest::newRow("empty") << QByteArray() << InstallerKind::unknown;
        QTest::newRow("cut in its headers")
            << program({".text", ".wixburn"}).left(0x90) << InstallerKind::unknown;
    }

    void markers() {
        QFETCH(QByteArray, file);
        QFETCH(InstallerKind, kind);
        QTemporaryDir folder;
        QCOMPARE(recogniseInstallerFile(
                     writeFile(folder, QStringLiteral("setup.exe"), file).toStdString()),
                 kind);
    }

    // Setups made by the real tools, named as what they are not.
    void realSetups() {
        QTemporaryDir folder;
        writeFile(folder, QStringLiteral("probe.nsi"),
                  "Unicode true\nTarget amd64-unicode\nOutFile \"Setup_Probe_1.0.msi\"\n"
                  "RequestExecutionLevel user\nSection\nSectionEnd\n");
        QVERIFY(runTool(QStringLiteral("makensis"),
                        {QStringLiteral("-V1"), QStringLiteral("probe.nsi")}, folder.path()));
        QFile::copy(QStringLiteral(TESTS_DIR "/windows/browser.wxs"),
                    folder.filePath(QStringLiteral("browser.wxs")));
        QFile::copy(QStringLiteral(TESTS_DIR "/windows/browser.txt"),
                    folder.filePath(QStringLiteral("browser.txt")));
        QVERIFY(runTool(QStringLiteral("wixl"),
                        {QStringLiteral("-o"), QStringLiteral("Setup_Browser_1.5.exe"),
                         QStringLiteral("browser.wxs")},
                        folder.path()));

        QCOMPARE(recogniseInstallerFile(
                     folder.filePath(QStringLiteral("Setup_Probe_1.0.msi")).toStdString()),
                 InstallerKind::nsis);
        QCOMPARE(recogniseInstallerFile(
                     folder.filePath(QStringLiteral("Setup_Browser_1.5.exe")).toStdString()),
                 InstallerKind::windowsInstaller);
        QCOMPARE(
            recogniseInstallerFile(folder.filePath(QStringLiteral("missing.exe")).toStdString()),
            InstallerKind::unknown);
    }

    void kindsAndSwitches() {
        for (const InstallerKind kind :
             {InstallerKind::windowsInstaller, InstallerKind::nsis, InstallerKind::innoSetup,
              InstallerKind::installShield, InstallerKind::installShieldMsi,
              InstallerKind::wixBundle, InstallerKind::unknown}) {
            QCOMPARE(kindOfKey(kindKey(kind)), kind);
        }
        QCOMPARE(kindOfKey("NSIS"), std::nullopt);
        QCOMPARE(silentSwitches(InstallerKind::nsis), "/S");
        QCOMPARE(silentSwitches(InstallerKind::innoSetup),
                 "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP-");
        QCOMPARE(silentSwitches(InstallerKind::installShieldMsi), "/s /v\"/qn /norestart\"");
        QCOMPARE(silentSwitches(InstallerKind::unknown), "");
    }
};

QTEST_GUILESS_MAIN(TestInstallerKind)
#include "test_installer_kind.moc"
