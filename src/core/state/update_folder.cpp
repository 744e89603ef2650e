#include "state/update_folder.h"

#include <QDir>

namespace torvane {

namespace {

const QString folderPrefix = QStringLiteral("torvane-update-");
const QString lockName = QStringLiteral(".lock");

std::unique_ptr<QLockFile> lockOf(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + u'/' + lockName);
    // Held as long as its process lives, however long the user takes to confirm.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

UpdateFolder::UpdateFolder(const QString& base)
    : m_dir(base + u'/' + folderPrefix + QStringLiteral("XXXXXX")) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("Cannot create a folder in %1: %2").arg(base, m_dir.errorString());
        return;
    }
    auto lock = lockOf(m_dir.path());
    if (!lock->tryLock(0)) {
        m_error = QStringLiteral("Cannot lock %1").arg(m_dir.path());
        return;
    }
    m_lock = std::move(lock);
}

UpdateFolder::~UpdateFolder() {
    if (m_lock) {
        m_lock->unlock();
    }
}

void UpdateFolder::keep() {
    m_dir.setAutoRemove(false);
}

void UpdateFolder::removeLeftovers(const QString& base) {
    const QDir dir(base);
    for (const QString& name :
         dir.entryList({folderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString folder = dir.filePath(name);
        const std::unique_ptr<QLockFile> lock = lockOf(folder);
        if (lock->tryLock(0)) {
            lock->unlock();
            // A setup still running from it keeps its file; the next start tries again.
            QDir(folder).removeRecursively();
        }
    }
}

} // namespace torvane
