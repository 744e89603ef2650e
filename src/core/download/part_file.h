#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

namespace torvane {

// A file written beside its target under a temporary name and renamed over the target only once
// complete, so a failed, aborted or killed transfer never leaves a truncated file under the
// target's name, nor harms an earlier file of that name. Unlike QSaveFile it does not sync the
// disk before the rename: a setup lost to a power cut is downloaded again, and the sync cost a
// third of the throughput of large downloads.
class PartFile {
public:
    explicit PartFile(QString targetPath);
    // Removes the temporary file unless committed.
    ~PartFile() = default;

    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool open();
    bool write(const QByteArray& bytes);
    // Closes the temporary file and renames it over the target.
    bool commit();

    const QString& fileName() const { return m_targetPath; }
    QString errorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }

private:
    QString m_targetPath;
    QTemporaryFile m_file;
    QString m_error;
};

} // namespace torvane
