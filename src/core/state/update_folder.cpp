#include "state/update_folder.h"

#include "platform/file_lock.h"
#include "platform/private_folder.h"
#include "text/localized_texts.h"

#include <QDir>

namespace torvane {

namespace {

const QString folderPrefix = QStringLiteral("torvane-update-");
const QString lockName = QStringLiteral(".lock");

// The folder's lock file, opened and locked, or null when another process holds it or it cannot
// be opened.
std::unique_ptr<QFile> lockOf(const QString& folder, QIODevice::OpenMode mode) {
    auto lock = std::make_unique<QFile>(folder + u'/' + lockName);
    if (!lock->open(mode) || !tryLockOpenFile(*lock)) {
        return nullptr;
    }
    return lock;
}

} // namespace

UpdateFolder::UpdateFolder(const QString& base)
    : m_dir(base + u'/' + folderPrefix + QStringLiteral("XXXXXX")) {
    if (!m_dir.isValid()) {
        m_error = texts::cannotCreateFolderIn.english.arg(base, m_dir.errorString());
        m_frenchError = texts::cannotCreateFolderIn.french.arg(base, m_dir.errorString());
        return;
    }
    // Held as long as its process lives, however long the user takes to confirm.
    m_lock = lockOf(m_dir.path(), QIODevice::ReadWrite | QIODevice::NewOnly);
    if (!m_lock) {
        m_error = texts::cannotLock.english.arg(m_dir.path());
        m_frenchError = texts::cannotLock.french.arg(m_dir.path());
    }
}

void UpdateFolder::keep() {
    m_dir.setAutoRemove(false);
}

void UpdateFolder::removeLeftovers(const QString& base) {
    const QDir dir(base);
    for (const QString& name :
         dir.entryList({folderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // Any user may make a folder of that name in a shared temporary folder: only the user's
        // own, closed to others as a run makes it, is touched, and never through a link.
        const std::unique_ptr<PrivateFolder> folder = PrivateFolder::open(base, name);
        if (!folder) {
            continue;
        }
        QFile lock;
        // A folder with no lock file yet is one being made.
        if (!folder->openFile(lock, lockName, QIODevice::ReadWrite | QIODevice::ExistingOnly) ||
            !tryLockOpenFile(lock)) {
            continue;
        }
        // The lock file goes last, only once the rest has: a setup still running from the folder
        // keeps its file, and the folder must stay recognisable for the next start to try again.
        if (folder->removeContentsExcept(lockName)) {
            lock.close();
            folder->removeFile(lockName);
            folder->removeFolder();
        }
    }
}

} // namespace torvane
