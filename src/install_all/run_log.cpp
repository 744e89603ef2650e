#include "run_log.h"

#include "own_folder.h"

#include <array>
#include <cwchar>

namespace torvane::install_all {

namespace {

std::wstring startTime() {
    SYSTEMTIME time{};
    GetLocalTime(&time);
    std::array<wchar_t, 32> text{};
    std::swprintf(text.data(), text.size(), L"%04u%02u%02u-%02u%02u", time.wYear, time.wMonth,
                  time.wDay, time.wHour, time.wMinute);
    return text.data();
}

// The folder of the PC for logs its kit's folder cannot take, made when missing.
std::wstring pcLogFolder() {
    std::wstring base(MAX_PATH, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(L"ProgramData", base.data(), static_cast<DWORD>(base.size()));
    if (length == 0 || length >= base.size()) {
        base.resize(GetTempPathW(static_cast<DWORD>(base.size()), base.data()));
    } else {
        base.resize(length);
    }
    if (!base.empty() && base.back() != L'\\') {
        base += L'\\';
    }
    const std::wstring torvane = base + L"Torvane\\";
    CreateDirectoryW(torvane.c_str(), nullptr);
    const std::wstring logs = torvane + L"logs\\";
    CreateDirectoryW(logs.c_str(), nullptr);
    return logs;
}

} // namespace

std::wstring computerName() {
    std::wstring name(MAX_COMPUTERNAME_LENGTH + 1, L'\0');
    DWORD size = static_cast<DWORD>(name.size());
    if (!GetComputerNameW(name.data(), &size)) {
        return L"PC";
    }
    name.resize(size);
    return name;
}

std::wstring userName() {
    std::wstring name(257, L'\0');
    DWORD size = static_cast<DWORD>(name.size());
    if (!GetUserNameW(name.data(), &size) || size == 0) {
        return L"?";
    }
    name.resize(size - 1);
    return name;
}

RunLog::RunLog(const std::wstring& kitFolder)
    : m_folder(kitFolder)
    , m_prefix(L"install_all-" + computerName() + L"-" + startTime()) {
    const std::wstring name = m_prefix;
    for (int place = 0; place < 2; ++place) {
        // The PC's folder is made only when the kit's cannot take the log.
        const std::wstring folder = place == 0 ? kitFolder : pcLogFolder();
        // A name taken by another run of the same minute: the next free one, made here alone.
        for (int rank = 1; rank <= 99; ++rank) {
            const std::wstring prefix = rank == 1 ? name : name + L"-" + std::to_wstring(rank);
            const std::wstring path = folder + prefix + L".log";
            m_file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (m_file != INVALID_HANDLE_VALUE) {
                m_folder = folder;
                m_prefix = prefix;
                m_path = path;
                return;
            }
            if (GetLastError() != ERROR_FILE_EXISTS) {
                break;
            }
        }
        m_elsewhere = true;
    }
}

RunLog::~RunLog() {
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
    }
}

void RunLog::line(std::string_view text) {
    if (m_file == INVALID_HANDLE_VALUE) {
        return;
    }
    std::string bytes(text);
    bytes += "\r\n";
    DWORD written = 0;
    WriteFile(m_file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring RunLog::besideLog(const std::wstring& name, bool* shortened) const {
    // The Windows Installer fails (1622) on a log path past MAX_PATH: the folder by its short
    // name, else the PC's folder, else the name cut to fit.
    const std::wstring file = m_prefix + L"-" + name;
    std::wstring path = startablePath(m_folder, file);
    if (shortened) {
        *shortened = path != m_folder + file;
    }
    if (path.size() < MAX_PATH) {
        return path;
    }
    if (shortened) {
        *shortened = true;
    }
    const std::wstring folder = pcLogFolder();
    path = folder + file;
    if (path.size() >= MAX_PATH) {
        const std::size_t room = MAX_PATH - 1 - folder.size() - 4;
        path = folder + file.substr(0, room) + L".log";
    }
    return path;
}

} // namespace torvane::install_all
