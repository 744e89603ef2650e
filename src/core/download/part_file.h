#pragma once

#include "platform/folder_problem.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace torvane {

// A file written beside its target under a short temporary name of its own and renamed over the
// target only once complete, so a failed, aborted or killed transfer never leaves a truncated file
// under the target's name, nor harms an earlier file of that name. The temporary name does not
// grow with the target's, so a target name near the system's limit fails with the system's own
// reason when it is put in place. Unlike QSaveFile it does not sync the disk before the rename: a
// setup lost to a power cut is downloaded again, and the sync cost a third of the throughput of
// large downloads.
class PartFile {
public:
    explicit PartFile(QString targetPath);
    // Removes the temporary file unless committed.
    ~PartFile();

    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Removes the part files of `folder` that no process holds any more: those of a download whose
    // process was killed.
    static void removeAbandoned(const QString& folder);

    bool open();
    bool write(QByteArrayView bytes);
    // Empties the file, to write it again from its start.
    bool restart();
    // Closes the temporary file and renames it over the target.
    bool commit();

    const QString& fileName() const { return m_targetPath; }
    // Why the last operation failed, in the system's words.
    const QString& errorString() const { return m_error; }
    // What kept the target's folder from taking the file, when the last operation failed for the
    // folder's sake rather than the file's.
    std::optional<FolderProblem> folderProblem() const { return m_folderProblem; }

private:
    bool fail(const QString& reason);
    // The same for a failure of the temporary file while `wanted` bytes were being written.
    bool failWriting(qint64 wanted);

    QString m_targetPath;
    QFile m_file;
    bool m_created = false;
    bool m_committed = false;
    QString m_error;
    std::optional<FolderProblem> m_folderProblem;
};

} // namespace torvane
