#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace torvane {

#ifndef Q_OS_WIN
namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names in the folder of `descriptor`, but "." and "..".
std::vector<QByteArray> entriesOf(int descriptor) {
    std::vector<QByteArray> names;
    const int own = ::dup(descriptor);
    DIR* dir = own < 0 ? nullptr : ::fdopendir(own);
    if (!dir) {
        if (own >= 0) {
            ::close(own);
        }
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

// Removes everything in the folder of `descriptor` but `kept`, through descriptors only.
bool removeEntries(int descriptor, const QByteArray& kept) {
    bool all = true;
    for (const QByteArray& name : entriesOf(descriptor)) {
        if (name == kept) {
            continue;
        }
        struct stat status {};
        if (::fstatat(descriptor, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            all = false;
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            // Opened without following a link: a folder swapped for one meanwhile is not entered.
            const int folder = ::openat(descriptor, name.constData(), folderFlags);
            if (folder < 0) {
                all = false;
                continue;
            }
            all = removeEntries(folder, {}) && all;
            ::close(folder);
            all = ::unlinkat(descriptor, name.constData(), AT_REMOVEDIR) == 0 && all;
        } else {
            all = ::unlinkat(descriptor, name.constData(), 0) == 0 && all;
        }
    }
    return all;
}

} // namespace
#endif

PrivateFolder::PrivateFolder(QString parent, QString name)
    : m_parent(std::move(parent))
    , m_name(std::move(name)) {}

std::unique_ptr<PrivateFolder> PrivateFolder::open(const QString& parent, const QString& name) {
    std::unique_ptr<PrivateFolder> folder(new PrivateFolder(parent, name));
#ifdef Q_OS_WIN
    const QFileInfo info(QDir(parent).filePath(name));
    if (!info.isDir() || info.isSymLink() || info.isJunction()) {
        return nullptr;
    }
#else
    folder->m_parentDescriptor =
        ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder->m_parentDescriptor < 0) {
        return nullptr;
    }
    folder->m_descriptor =
        ::openat(folder->m_parentDescriptor, QFile::encodeName(name).constData(), folderFlags);
    struct stat status {};
    if (folder->m_descriptor < 0 || ::fstat(folder->m_descriptor, &status) != 0 ||
        status.st_uid != ::geteuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return nullptr;
    }
#endif
    return folder;
}

PrivateFolder::~PrivateFolder() {
#ifndef Q_OS_WIN
    for (const int descriptor : {m_descriptor, m_parentDescriptor}) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
#endif
}

bool PrivateFolder::openFile(QFile& file, const QString& name, QIODevice::OpenMode mode) const {
#ifdef Q_OS_WIN
    file.setFileName(QDir(m_parent).filePath(m_name + u'/' + name));
    return !QFileInfo(file.fileName()).isSymLink() && file.open(mode);
#else
    const int access = mode.testFlag(QIODevice::ReadWrite)   ? O_RDWR
                       : mode.testFlag(QIODevice::WriteOnly) ? O_WRONLY
                                                             : O_RDONLY;
    const int descriptor = ::openat(m_descriptor, QFile::encodeName(name).constData(),
                                    access | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    if (!file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
#endif
}

bool PrivateFolder::removeContentsExcept(const QString& kept) const {
#ifdef Q_OS_WIN
    const QDir folder(QDir(m_parent).filePath(m_name));
    bool all = true;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                       QDir::Hidden | QDir::System)) {
        if (entry.fileName() == kept) {
            continue;
        }
        const bool removed =
            entry.isDir() && !entry.isSymLink() && !entry.isJunction()
                ? QDir(entry.filePath()).removeRecursively()
                : QFile::remove(entry.filePath()) || QDir().rmdir(entry.filePath());
        all = all && removed;
    }
    return all;
#else
    return removeEntries(m_descriptor, QFile::encodeName(kept));
#endif
}

bool PrivateFolder::removeFile(const QString& name) const {
#ifdef Q_OS_WIN
    return QFile::remove(QDir(m_parent).filePath(m_name + u'/' + name));
#else
    return ::unlinkat(m_descriptor, QFile::encodeName(name).constData(), 0) == 0;
#endif
}

bool PrivateFolder::removeFolder() const {
#ifdef Q_OS_WIN
    return QDir(m_parent).rmdir(m_name);
#else
    const QByteArray name = QFile::encodeName(m_name);
    struct stat opened {};
    struct stat named {};
    if (::fstat(m_descriptor, &opened) != 0 ||
        ::fstatat(m_parentDescriptor, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        return false;
    }
    return ::unlinkat(m_parentDescriptor, name.constData(), AT_REMOVEDIR) == 0;
#endif
}

} // namespace torvane
