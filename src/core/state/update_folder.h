#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace torvane {

// The folder of one self-update run, made afresh under the temporary folder and private to the
// user (owner-only on POSIX systems; on Windows inside the user's own temporary folder, whose
// rights it inherits), so that nobody else can write the setup between its check and its start.
// A lock the system holds for the run's process marks it in use: it goes with the process however
// that ends, whatever number the system gives later processes. The folder goes with the run,
// unless the setup was started from it: then a later start of Torvane removes it, once its lock
// is free.
class UpdateFolder {
public:
    explicit UpdateFolder(const QString& base);

    UpdateFolder(const UpdateFolder&) = delete;
    UpdateFolder& operator=(const UpdateFolder&) = delete;

    bool isValid() const { return m_lock != nullptr; }
    // Why it is not valid, in English and in French.
    const QString& errorString() const { return m_error; }
    const QString& frenchErrorString() const { return m_frenchError; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString path() const { return m_dir.path(); }

    // The setup runs from the folder: it stays after the run.
    void keep();

    // Removes the folders of earlier runs under `base` whose lock is free: only those that are
    // the user's own and closed to others, without following any link (PrivateFolder).
    static void removeLeftovers(const QString& base);

private:
    QTemporaryDir m_dir;
    // After the folder: closed before it is removed, as Windows removes no open file.
    std::unique_ptr<QFile> m_lock;
    QString m_error;
    QString m_frenchError;
};

} // namespace torvane
