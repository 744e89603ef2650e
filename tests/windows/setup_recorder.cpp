// Appends "ran" and its command line to "<its own path>.ran", then ends with the status it was
// built with, as a setup that installed something (or failed) would.
#include <string>
#include <windows.h>

int main() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length == MAX_PATH) {
        return 100;
    }
    const std::wstring record = std::wstring(self, length) + L".ran";
    const HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 101;
    }
    const std::wstring commandLine = GetCommandLineW();
    const std::string line = "ran " + std::string(commandLine.begin(), commandLine.end()) + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return TORVANE_RECORDER_EXIT_CODE;
}
