#include "can_start.h"
#include "catalogue/checksums_file.h"
#include "cli_runner.h"
#include "download_test_support.h"
#include "platform/sha256.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace torvane;

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(writeFile(path, bytes));
}

} // namespace

class TestCliChecksums : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the command writes is what sha256sum checks and what the index's reader reads: every
    // file by its path under the folder, names sha256sum escapes included, sorted; the checksums
    // and their signature left out, so that writing them again gives the same file.
    void writtenAsSha256sumReadsThem() {
        QTemporaryDir index;
        QStringList files{"Setup_Foo_1.0.exe", "Tools/Setup_Bar_2.0.msi", "Resources/packs.csv",
                          "Café/Setup_Été_3.0.exe"};
#ifndef Q_OS_WIN
        files << "Tools/Setup back\\slash_1.0.exe";
#endif
        for (const QString& file : files) {
            write(index.filePath(file), "MZ " + file.toUtf8());
        }
        write(index.filePath("Resources/SHA256SUMS.minisig"), "an old signature");

        const CliRun run = runCli({"checksums", index.path()});

        QCOMPARE(run.exitCode, 0);
        const QString sumsPath = index.filePath("Resources/SHA256SUMS");
        QVERIFY2(run.out.endsWith(QStringLiteral("%1 files listed in %2\n")
                                      .arg(files.size())
                                      .arg(QDir::toNativeSeparators(sumsPath))),
                 qPrintable(run.out));
        const QByteArray sums = readFile(sumsPath);
        const ChecksumsFile read = readChecksumsFile(sums);
        QCOMPARE(read.problems, QStringList{});
        QCOMPARE(read.digests.size(), files.size());
        QStringList listed;
        for (const QByteArray& line : sums.split('\n')) {
            if (!line.isEmpty()) {
                listed << QString::fromUtf8(line.mid(line.indexOf("  ") + 2));
            }
        }
        QVERIFY2(std::is_sorted(listed.begin(), listed.end()), sums.constData());
        for (const QString& file : files) {
            Sha256 hash;
            hash.addData("MZ " + file.toUtf8());
            QCOMPARE(read.digestOf(file), std::optional(hash.result()));
        }
        if (canStart(QStringLiteral("sha256sum"), {QStringLiteral("--version")})) {
            QProcess check;
            check.setWorkingDirectory(index.path());
            check.start(QStringLiteral("sha256sum"),
                        {QStringLiteral("--strict"), QStringLiteral("-c"), sumsPath});
            QVERIFY(check.waitForFinished());
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        }

        QCOMPARE(runCli({"checksums", index.path()}).exitCode, 0);
        QCOMPARE(readFile(sumsPath), sums);
    }

    void notAFolder() {
        QTemporaryDir index;
        write(index.filePath("file"), "MZ");
        for (const QString& folder : {index.filePath("file"), index.filePath("missing")}) {
            const CliRun run = runCli({"checksums", folder});
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains(QStringLiteral("is not a folder")), qPrintable(run.err));
        }
        QCOMPARE(runCli({"checksums"}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliChecksums)
#include "test_cli_checksums.moc"
