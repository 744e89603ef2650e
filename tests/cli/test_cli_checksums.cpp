/*
 * Runs the checksums command on temporary folders and checks the SHA256SUMS file it writes from
 * independent sides: the catalogue's own reader, digests computed again in the test and, where it
 * can start, the sha256sum program. Each test builds its folder first, hands it to runCli, then
 * judges the exit status, the printed text and the file left on disk. The folders hold awkward
 * entries on purpose, such as accented and hidden names, links, and a list or signature from
 * before. Each test has its own temporary folder, so none depends on another having run.
 */
#include "can_start.h"
#include "catalogue/checksums_file.h"
#include "cli_runner.h"
#include "download_test_support.h"
#include "language_rows.h"
#include "platform/sha256.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace torvane;

namespace {

// QVERIFY returns from this helper only: a failed write marks the test as failed, but the calling
// test goes on. mkpath also succeeds on a folder that exists, so several files can share one.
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
        // A backslash separates folders on Windows, so only other systems can hold this name.
        // sha256sum escapes it: the line starts with a backslash and the one in the name is
        // doubled.
        files << "Tools/Setup back\\slash_1.0.exe";
#endif
        for (const QString& file : files) {
            // The content includes the path, so no two files share a digest and a digest listed
            // against the wrong file is caught.
            write(index.filePath(file), "MZ " + file.toUtf8());
        }
        // The signature is in place before the command runs but not in the list of files, so the
        // count printed below is right only if it is left out.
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
        // The raw lines are read here because the order in the file is what matters. The first
        // double space ends the digest, and the name starts 2 characters further. A text that ends
        // in a newline gives an empty last piece, hence the test for empty lines.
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
            // The listed paths are relative to the index folder, so sha256sum has to run from
            // there. With --strict, a badly formed line also makes the exit status non-zero.
            check.start(QStringLiteral("sha256sum"),
                        {QStringLiteral("--strict"), QStringLiteral("-c"), sumsPath});
            QVERIFY(check.waitForFinished());
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        }

        // This time the checksums file exists beside the signature. The same bytes again show that
        // the command did not list its own output.
        QCOMPARE(runCli({"checksums", index.path()}).exitCode, 0);
        QCOMPARE(readFile(sumsPath), sums);
    }

    // The folder is read relative to the current one, as sha256sum reads it, and every file it
    // serves is listed: hidden names, and through symbolic links (a link back to a folder above
    // is not followed twice, a broken one is no file). The checksums file and its signature are
    // never listed in themselves.
    void relativeFolders_data() {
        QTest::addColumn<QString>("workingDirectory"); // under the temporary folder
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown"); // where the checksums are said to be written
        QTest::newRow("a folder") << ""
                                  << "site"
                                  << "site/Resources/SHA256SUMS";
        // The path shown keeps the leading ./ as typed, while the final slash is not doubled.
        QTest::newRow("with ./ and a final /") << ""
                                               << "./site/"
                                               << "./site/Resources/SHA256SUMS";
        QTest::newRow("the current folder") << "site"
                                            << "."
                                            << "./Resources/SHA256SUMS";
        // The working folder site/Tools exists by the time the command starts, because the test
        // writes its setups first.
        QTest::newRow("the folder above") << "site/Tools"
                                          << ".."
                                          << "../Resources/SHA256SUMS";
    }

    void relativeFolders() {
        QFETCH(QString, workingDirectory);
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        QTemporaryDir temporary;
        const QDir site(temporary.filePath("site"));
        QStringList files{"Setup_Foo_1.0.exe", "Tools/Setup_Bar_2.0.msi", "Resources/packs.csv",
                          ".hidden.exe", "Tools/.config/.dotted"};
        for (const QString& file : files) {
            write(site.filePath(file), "MZ " + file.toUtf8());
        }
        // An old list stands where the new one goes, and must be neither counted nor kept.
        write(site.filePath("Resources/SHA256SUMS"), "an old list\n");
        write(site.filePath("Resources/SHA256SUMS.minisig"), "an old signature");
#ifndef Q_OS_WIN
        write(temporary.filePath("outside/Setup_Out_1.0.exe"), "MZ outside");
        // A relative link target is resolved from the folder that holds the link: "Tools" here is
        // site/Tools, and ".." in Tools/Loop is site itself, which makes the cycle.
        QVERIFY(QFile::link(QStringLiteral("Tools"), site.filePath("Linked")));
        QVERIFY(QFile::link(QStringLiteral("Setup_Foo_1.0.exe"), site.filePath("FileLink.exe")));
        QVERIFY(QFile::link(temporary.filePath("outside"), site.filePath("Outside")));
        QVERIFY(QFile::link(QStringLiteral(".."), site.filePath("Tools/Loop")));
        QVERIFY(QFile::link(QStringLiteral("missing.exe"), site.filePath("Broken.exe")));
        // Files reached through a link are listed under the link's path besides their own. With
        // the 5 plain files that makes 9; neither Loop nor Broken.exe adds one.
        files << "Linked/Setup_Bar_2.0.msi"
              << "Linked/.config/.dotted"
              << "FileLink.exe"
              << "Outside/Setup_Out_1.0.exe";
#endif

        const CliRun run = runCli({"checksums", folder},
                                  {.workingDirectory = temporary.filePath(workingDirectory)});

        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.endsWith(QStringLiteral("%1 files listed in %2\n")
                                      .arg(files.size())
                                      .arg(QDir::toNativeSeparators(shown))),
                 qPrintable(run.out));
        const ChecksumsFile read =
            readChecksumsFile(readFile(site.filePath("Resources/SHA256SUMS")));
        QCOMPARE(read.problems, QStringList{});
        // Only which files are listed matters here, so both lists are sorted before they are
        // compared.
        QStringList listed = read.digests.keys();
        listed.sort();
        files.sort();
        QCOMPARE(listed, files);
        for (const QString& file : files) {
            QCOMPARE(read.digestOf(file), sha256OfFile(site.filePath(file)));
        }
    }

    void notAFolder() {
        QTemporaryDir index;
        write(index.filePath("file"), "MZ");
        for (const QString& folder : {index.filePath("file"), index.filePath("missing")}) {
            const CliRun run = runCli({"checksums", folder});
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.contains(QStringLiteral("is not a folder")), qPrintable(run.err));
        }
        // Leaving the folder out altogether gives the same status as naming a wrong one.
        QCOMPARE(runCli({"checksums"}).exitCode, 2);
    }

    // What the command says comes in the user's language.
    void saidInFrench() {
        SKIP_LANGUAGE_ROW_ON_WINDOWS(true);
        QTemporaryDir index;
        write(index.filePath("Setup_Foo_1.0.exe"), "MZ");
        const CliContext french{.language = QStringLiteral("fr_FR.UTF-8")};

        const CliRun run = runCli({"checksums", index.path()}, french);
        const CliRun refused = runCli({"checksums", index.filePath("missing")}, french);

        QCOMPARE(run.exitCode, 0);
        // The whole of standard output is compared, so an extra line, or one left in English,
        // fails the test. The one file gives "1 sur 1".
        QCOMPARE(run.out, QStringLiteral("Calcul de l'empreinte 1 sur 1 : Setup_Foo_1.0.exe\n"
                                         "1 fichiers listés dans %1\n")
                              .arg(index.filePath("Resources/SHA256SUMS")));
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(
                     QStringLiteral("%1 n'est pas un dossier").arg(index.filePath("missing"))),
                 qPrintable(refused.err));
    }
};

QTEST_GUILESS_MAIN(TestCliChecksums)
#include "test_cli_checksums.moc"
