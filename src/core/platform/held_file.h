#pragma once

#include <QString>

namespace torvane {

// A file opened for reading and, while it stays open, closed to every other writer, renamer and
// deleter where the system allows it (Windows: shared for reading only). POSIX systems deny no
// writer of the same user: there the file's private folder keeps others out.
class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile();

    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // False, with the system's reason, when the file cannot be opened so (another process
    // writes it, or it is gone).
    bool open(const QString& path);
    void close();
    const QString& errorString() const { return m_error; }

private:
#ifdef Q_OS_WIN
    void* m_handle = nullptr;
#else
    int m_descriptor = -1;
#endif
    QString m_error;
};

} // namespace torvane
