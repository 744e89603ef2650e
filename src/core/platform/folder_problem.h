#pragma once

#include <QFileDevice>
#include <QString>

#include <optional>

namespace torvane {

// Why a folder takes no file at all, for any file: what the user must mend by choosing another
// folder or making room, not a fault of the one file being written.
enum class FolderProblem {
    Missing,    // it does not exist and cannot be made
    NotAFolder, // a file stands where the folder should be
    ReadOnly,   // nothing may be written into it
    NoSpace,    // its disk is full
};

// What keeps `folder` from taking a file now, if anything: checked by writing a small file there
// and removing it.
std::optional<FolderProblem> folderProblem(const QString& folder);

// Whether a file of `folder` that failed with `error` while `wanted` bytes were being written
// failed for the folder's sake; nothing for a fault of that file alone.
std::optional<FolderProblem> folderProblemAfter(QFileDevice::FileError error, const QString& folder,
                                                qint64 wanted);

} // namespace torvane
