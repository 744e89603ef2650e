#pragma once

#include <QIODevice>
#include <QString>

#include <memory>

class QFile;

namespace torvane {

// A folder that is the user's own and closed to everyone else, opened once: everything done in
// it goes through that handle and follows no link, so that nobody can turn the folder, or a
// folder in it, into a link to somewhere else between a check and a removal (a shared temporary
// folder, where any user may make a folder of the expected name). On Windows, whose temporary
// folder is the user's own, it works by path and leaves links (and junctions) as links.
class PrivateFolder {
public:
    // The folder `name` in `parent`, or null when it is a link, no folder, not the user's, or
    // open to others (POSIX permissions for the group or others).
    static std::unique_ptr<PrivateFolder> open(const QString& parent, const QString& name);
    ~PrivateFolder();

    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Opens the file `name` right in the folder, not through a link.
    bool openFile(QFile& file, const QString& name, QIODevice::OpenMode mode) const;
    // Removes everything in the folder but the entry `kept`, folders depth first; a link goes as
    // a link. True when all of it went.
    bool removeContentsExcept(const QString& kept) const;
    bool removeFile(const QString& name) const;
    // Removes the folder itself, once empty, if its name in the parent still leads to it.
    bool removeFolder() const;

private:
    PrivateFolder(QString parent, QString name);

    QString m_parent;
    QString m_name;
#ifndef Q_OS_WIN
    int m_parentDescriptor = -1;
    int m_descriptor = -1;
#endif
};

} // namespace torvane
