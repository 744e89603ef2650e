#include "platform/held_file.h"

#include "platform/extended_length_path.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace torvane {

HeldFile::~HeldFile() {
    close();
}

bool HeldFile::open(const QString& path) {
    close();
#ifdef Q_OS_WIN
    const std::wstring native = extendedLengthPath(path);
    HANDLE handle = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        m_error = qt_error_string(static_cast<int>(GetLastError()));
        return false;
    }
    m_handle = handle;
#else
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_descriptor = descriptor;
#endif
    return true;
}

void HeldFile::close() {
#ifdef Q_OS_WIN
    if (m_handle) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
#else
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
#endif
}

} // namespace torvane
