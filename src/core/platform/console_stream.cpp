#include "platform/console_stream.h"

#include <QString>

#include <algorithm>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace torvane {

bool writeUtf8To(std::FILE* stream, QByteArrayView utf8) {
#ifdef Q_OS_WIN
    // A character device may be a console, or NUL: WriteConsoleW tells, by working or not. (A
    // console handle opened for writing only has no mode GetConsoleMode could read.)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR) {
        // What the C library holds back goes first, in order.
        std::fflush(stream);
        const std::wstring text = QString::fromUtf8(utf8).toStdWString();
        size_t done = 0;
        bool console = true;
        while (done < text.size()) {
            DWORD written = 0;
            const auto chunk = static_cast<DWORD>(std::min<size_t>(text.size() - done, 8192));
            if (!WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) ||
                written == 0) {
                console = false;
                break;
            }
            done += written;
        }
        if (console) {
            return true;
        }
        if (done > 0) {
            return false;
        }
    }
#endif
    const size_t written = std::fwrite(utf8.data(), 1, static_cast<size_t>(utf8.size()), stream);
    const bool flushed = std::fflush(stream) == 0;
    return written == static_cast<size_t>(utf8.size()) && flushed;
}

} // namespace torvane
