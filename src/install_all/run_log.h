#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace torvane::install_all {

// The log of one run, a file of its own so that PCs sharing a kit, and runs at once, never mix
// their lines: install_all-PC-YYYYMMDD-HHMM.log (with -2, -3... when that name is taken), in the
// kit's folder, or in %ProgramData%\Torvane\logs when the kit's folder cannot be written. The
// Windows Installer's logs of the run go beside it, under the same prefix.
class RunLog {
public:
    explicit RunLog(const std::wstring& kitFolder);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Appends `text` and a line break, in UTF-8.
    void line(std::string_view text);

    // The log's path; empty when no log could be made anywhere.
    const std::wstring& path() const { return m_path; }
    // Whether the kit's folder could not be written, the log then elsewhere.
    bool elsewhere() const { return m_elsewhere; }
    // The path of a file of the run beside the log: the prefix, "-" and `name`; where that path
    // would be too long for the Windows Installer, a shorter one, in the PC's log folder if need
    // be (`shortened` then set).
    std::wstring besideLog(const std::wstring& name, bool* shortened = nullptr) const;

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::wstring m_folder;
    std::wstring m_prefix;
    std::wstring m_path;
    bool m_elsewhere = false;
};

// The PC's name, and the user's, as Windows tells them.
std::wstring computerName();
std::wstring userName();

} // namespace torvane::install_all
