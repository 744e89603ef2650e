// Appends "ran" and its command line to "<its own path>.ran", then ends with a status of its own,
// as a setup that installed something (or failed) would: the number its name ends with before the
// extension ("Setup_X_1.23.exe" ends with 23), or the status it was built with when that number
// is 0 or there is none. Copies under many names thus tell in the install log which one ran.
#include <string>
#include <windows.h>

namespace {

int statusOf(const std::wstring& path) {
    const size_t extension = path.find_last_of(L'.');
    if (extension == std::wstring::npos) {
        return TORVANE_RECORDER_EXIT_CODE;
    }
    size_t start = extension;
    while (start > 0 && path[start - 1] >= L'0' && path[start - 1] <= L'9') {
        --start;
    }
    const std::wstring digits = path.substr(start, extension - start);
    const int status = digits.empty() || digits.size() > 3 ? 0 : std::stoi(digits);
    return status == 0 ? TORVANE_RECORDER_EXIT_CODE : status;
}

} // namespace

int main() {
    // Long enough for a path past MAX_PATH, as a setup in a deep folder has.
    std::wstring self(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0 || length == self.size()) {
        return 100;
    }
    self.resize(length);
    // Beside itself; or, where its own path cannot be written to (Wine's path of a program on a
    // share), in the folder it was started in, which is its own.
    const auto open = [](const std::wstring& path) {
        return CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE file = open(self + L".ran");
    if (file == INVALID_HANDLE_VALUE) {
        file = open(self.substr(self.find_last_of(L"\\/") + 1) + L".ran");
    }
    if (file == INVALID_HANDLE_VALUE) {
        return 101;
    }
    // The command line in UTF-8, as the log is written.
    const std::wstring commandLine = GetCommandLineW();
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, commandLine.c_str(), static_cast<int>(commandLine.size()),
                            nullptr, 0, nullptr, nullptr);
    std::string line(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, commandLine.c_str(), static_cast<int>(commandLine.size()),
                        line.data(), size, nullptr, nullptr);
    line = "ran " + line + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return statusOf(self);
}
