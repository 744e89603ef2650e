#include "install_all/installer_kind.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

using namespace torvane::install_all;

Q_DECLARE_METATYPE(InstallerKind)

namespace {

QByteArray little(std::uint64_t value, int size) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i) {
        bytes.append(static_cast<char>(value >> (8 * i) & 0xFF));
    }
    return bytes;
}

QByteArray utf16(const char* text) {
    const QString string = QString::fromLatin1(text);
    return QByteArray(reinterpret_cast<const char*>(string.utf16()), string.size() * 2);
}

// A small 64-bit program as vendors' setups are laid out: a DOS header, the PE headers, sections
// (".rsrc" holding `resources`) and data after the program.
QByteArray program(const QList<QByteArray>& names, const QByteArray& resources = {},
                   const QByteArray& overlay = {}, const QByteArray& dosExtra = {}) {
    QByteArray file(0x80, '\0');
    file.replace(0, 2, "MZ");
    file.replace(0x30, dosExtra.size(), dosExtra);
    file.replace(0x3C, 4, little(0x80, 4));
    file += QByteArray("PE\0\0", 4) + little(0x8664, 2) + little(names.size(), 2) +
            QByteArray(12, '\0') + little(0, 2) + little(0x22, 2);
    qsizetype data = (file.size() + 40 * names.size() + 511) / 512 * 512;
    QByteArray sections;
    for (const QByteArray& name : names) {
        const QByteArray raw = name == ".rsrc" ? resources : QByteArray(512, '\x90');
        const qsizetype size = (raw.size() + 511) / 512 * 512;
        file += name.leftJustified(8, '\0') + little(size, 4) + little(0x1000, 4) +
                little(size, 4) + little(data, 4) + QByteArray(16, '\0');
        sections += raw.leftJustified(size, '\0');
        data += size;
    }
    file = file.leftJustified((file.size() + 511) / 512 * 512, '\0');
    return file + sections + overlay;
}

const QByteArray compoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray nsisHeader = little(0, 4) + QByteArray("\xEF\xBE\xAD\xDE", 4) + "NullsoftInst";
const QByteArray innoSetupData = "Inno Setup Setup Data (6.2.2) (u)";

// An Inno Setup loader's table in the program's resources, whose setup data starts 0x10 bytes
// into the data after the program.
QByteArray innoWithTableInResources() {
    const QList<QByteArray> names{".text", ".rsrc"};
    const QByteArray probe = program(names, QByteArray(512, 'r'));
    const qsizetype overlay = probe.size();
    const QByteArray table = QByteArray("rDlPtS02\x87\x65Vx") + little(1, 4) +
                             little(overlay + 0x4000, 4) + little(overlay, 4) + little(0, 4) +
                             little(0, 4) + little(overlay + 0x10, 4) + little(0, 4);
    return program(names, table.leftJustified(512, '\0'), QByteArray(0x10, 'z') + innoSetupData);
}

QByteArray innoPointedToFromDosHeader() {
    const QList<QByteArray> names{".text"};
    const qsizetype overlay = program(names).size();
    const qsizetype table = overlay + 0x40;
    const QByteArray dos = "Inno" + little(table, 4) + little(~std::uint32_t(table), 4);
    QByteArray data(0x40, 'z');
    data += QByteArray("rDlPtS02\x87\x65Vx") + little(1, 4) + little(overlay + 0x100, 4);
    data = data.leftJustified(0x100, '\0') + innoSetupData;
    return program(names, {}, data, dos);
}

// A compound file whose root storage has `rootClass`.
QByteArray compound(const QByteArray& rootClass) {
    QByteArray file = compoundFile.leftJustified(512, '\0');
    file.replace(0x1E, 2, little(9, 2));
    file.replace(0x30, 4, little(0, 4));
    QByteArray root = utf16("Root Entry").leftJustified(0x50, '\0') + rootClass;
    return file + root.leftJustified(512, '\0');
}

const QByteArray msiClass("\x84\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);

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
