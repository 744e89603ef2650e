#include "platform/folder_problem.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace torvane {

namespace {

// A little more than one block of the disk: a disk that cannot take it is full.
constexpr qint64 probeBytes = 8192;

std::optional<FolderProblem> folderItself(const QString& folder) {
    // Without its final "/", a file in the folder's place is found as a file.
    const QFileInfo info(QDir::cleanPath(folder));
    if (!info.exists()) {
        return FolderProblem::Missing;
    }
    if (!info.isDir()) {
        return FolderProblem::NotAFolder;
    }
    if (!info.isWritable()) {
        return FolderProblem::ReadOnly;
    }
    return std::nullopt;
}

// A file system of no size (/proc) holds no files, and is no full disk.
bool diskHasNoRoomFor(const QString& folder, qint64 wanted) {
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() && storage.bytesTotal() > 0 &&
           storage.bytesAvailable() < wanted;
}

} // namespace

std::optional<FolderProblem> folderProblem(const QString& folder) {
    if (const std::optional<FolderProblem> problem = folderItself(folder)) {
        return problem;
    }
    QTemporaryFile probe(folder + QStringLiteral("/.torvane-write-check-XXXXXX"));
    if (!probe.open()) {
        return folderProblemAfter(probe.error(), folder, probeBytes)
            .value_or(FolderProblem::ReadOnly);
    }
    const QByteArray bytes(probeBytes, '\0');
    if (probe.write(bytes) != bytes.size() || !probe.flush()) {
        return folderProblemAfter(probe.error(), folder, probeBytes)
            .value_or(FolderProblem::NoSpace);
    }
    return std::nullopt;
}

std::optional<FolderProblem> folderProblemAfter(QFileDevice::FileError error, const QString& folder,
                                                qint64 wanted) {
    // Qt tells a full disk apart on POSIX systems only; elsewhere the disk is asked.
    if (error == QFileDevice::ResourceError || diskHasNoRoomFor(folder, wanted)) {
        return FolderProblem::NoSpace;
    }
    return folderItself(folder);
}

} // namespace torvane
