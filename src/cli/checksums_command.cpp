#include "checksums_command.h"

#include "catalogue/checksums_file.h"
#include "catalogue/index_checksums.h"
#include "console.h"
#include "exit_codes.h"
#include "platform/sha256.h"
#include "text/control_characters.h"
#include "text/language.h"
#include "text/localized_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace torvane::cli {

namespace {

// Appends the files under `folder` (at `prefix` under the index, "" or ending with "/") to
// `paths`, as a web server serves them: hidden names too, and through symbolic links, files and
// folders alike. `ancestors` holds the folders above, whose links would never end.
void appendFilesUnder(const QString& folder, const QString& prefix, QSet<QString>& ancestors,
                      QStringList& paths) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || ancestors.contains(canonical)) {
        return;
    }
    ancestors.insert(canonical);
    // A link that leads nowhere is no file, and is left out.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = prefix + entry.fileName();
        if (entry.isDir()) {
            appendFilesUnder(entry.filePath(), path + u'/', ancestors, paths);
        } else if (path != checksumsPath && path != checksumsSignaturePath) {
            paths << path;
        }
    }
    ancestors.remove(canonical);
}

// Every file under `folder` but the checksums and their signature, by relative path, sorted.
QStringList filesUnder(const QDir& folder) {
    QStringList paths;
    QSet<QString> ancestors;
    appendFilesUnder(folder.path(), {}, ancestors, paths);
    paths.sort();
    return paths;
}

} // namespace

int runChecksums(const QString& folder) {
    // Relative to the current folder, as sha256sum reads it, whatever the folder's own paths.
    const QDir index(QFileInfo(folder).absoluteFilePath());
    // Paths are shown as the user gave the folder.
    const QDir shownIndex(folder);
    const Language language = systemLanguage();
    if (!QFileInfo(folder).isDir()) {
        printErrorLine(
            texts::checksumsNotAFolder.get(language).arg(QDir::toNativeSeparators(folder)));
        return usageError;
    }
    const bool live = outputIsTerminal();
    const QStringList paths = filesUnder(index);
    QByteArray sums;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString shown = escapeControlCharacters(paths[i]);
        const QString progress = texts::checksumsHashing.get(language).arg(i + 1).arg(paths.size());
        if (live) {
            showLiveLine(progress.arg(shown));
        } else {
            printOut(progress.arg(shown) + u'\n');
        }
        const std::optional<QByteArray> digest = sha256OfFile(index.filePath(paths[i]));
        if (!digest) {
            endLiveLine();
            printErrorLine(texts::checksumsUnreadable.get(language).arg(
                QDir::toNativeSeparators(shownIndex.filePath(paths[i]))));
            return somethingFailed;
        }
        sums += checksumLine(*digest, paths[i]);
    }
    endLiveLine();
    const QString target = index.filePath(checksumsPath);
    const QString shownTarget = QDir::toNativeSeparators(shownIndex.filePath(checksumsPath));
    QSaveFile file(target);
    if (!index.mkpath(QFileInfo(checksumsPath).path()) || !file.open(QIODevice::WriteOnly) ||
        file.write(sums) != sums.size() || !file.commit()) {
        printErrorLine(
            texts::checksumsUnwritable.get(language).arg(shownTarget, file.errorString()));
        return somethingFailed;
    }
    printOut(texts::checksumsFilesListed.get(language).arg(paths.size()).arg(shownTarget) + u'\n');
    return success;
}

} // namespace torvane::cli
