#include "checksums_command.h"

#include "catalogue/checksums_file.h"
#include "catalogue/index_checksums.h"
#include "console.h"
#include "exit_codes.h"
#include "platform/sha256.h"
#include "text/control_characters.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

namespace torvane::cli {

namespace {

// Every file under `folder` but the checksums and their signature, by relative path, sorted.
QStringList filesUnder(const QDir& folder) {
    QStringList paths;
    QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = folder.relativeFilePath(files.next());
        if (path != checksumsPath && path != checksumsSignaturePath) {
            paths << path;
        }
    }
    paths.sort();
    return paths;
}

} // namespace

int runChecksums(const QString& folder) {
    const QDir index(folder);
    if (!QFileInfo(folder).isDir()) {
        printErrorLine(QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder)));
        return usageError;
    }
    const bool live = outputIsTerminal();
    const QStringList paths = filesUnder(index);
    QByteArray sums;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString shown = escapeControlCharacters(paths[i]);
        const QString progress =
            QStringLiteral("Hashing %1 of %2: %3").arg(i + 1).arg(paths.size());
        printOut(live ? QStringLiteral("\r\x1b[K") + progress.arg(shown)
                      : progress.arg(shown) + u'\n');
        const std::optional<QByteArray> digest = sha256OfFile(index.filePath(paths[i]));
        if (!digest) {
            if (live) {
                printOut(QStringLiteral("\n"));
            }
            printErrorLine(QStringLiteral("%1 cannot be read: nothing was written")
                               .arg(QDir::toNativeSeparators(index.filePath(paths[i]))));
            return somethingFailed;
        }
        sums += checksumLine(*digest, paths[i]);
    }
    if (live && !paths.isEmpty()) {
        printOut(QStringLiteral("\n"));
    }
    const QString target = index.filePath(checksumsPath);
    QSaveFile file(target);
    if (!index.mkpath(QFileInfo(checksumsPath).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(sums) != sums.size() || !file.commit()) {
        printErrorLine(QStringLiteral("%1 cannot be written: %2")
                           .arg(QDir::toNativeSeparators(target), file.errorString()));
        return somethingFailed;
    }
    printOut(QStringLiteral("%1 files listed in %2\n")
                 .arg(paths.size())
                 .arg(QDir::toNativeSeparators(target)));
    return success;
}

} // namespace torvane::cli
