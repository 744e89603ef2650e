// Appends "ran" and its command line to "<its own path>.ran", then ends with a status of its own,
// as a setup that installed something (or failed) would: the number its name ends with before the
// extension ("Setup_X_1.23.exe" ends with 23, "Setup_X_1.3010.exe" with 3010), or the status it
// was built with when that number is 0 or there is none. Copies under many names thus tell in the
// install log which one ran. Its name can also ask it to behave as some setups do:
// - "_ok": ends with 0, whatever its number;
// - "_busy": ends with 1618 (another installation is in progress) on its first two runs, then 0;
// - "_handover": hands over to a copy of itself and ends at once; the copy appends "handed over"
//   to the .ran file a few seconds later, then ends;
// - "_hang": never ends.
// Each run and each copy's end is also appended to "install_order.txt" in the current folder.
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
    const int status = digits.empty() || digits.size() > 4 ? 0 : std::stoi(digits);
    return status == 0 ? TORVANE_RECORDER_EXIT_CODE : status;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

HANDLE openForAppending(const std::wstring& path) {
    return CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool append(const std::wstring& path, const std::string& line) {
    const HANDLE file = openForAppending(path);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return true;
}

// Lines of the file that start with "ran ".
int runsIn(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    std::string text(1 << 16, '\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    int runs = 0;
    for (size_t at = text.find("ran "); at != std::string::npos; at = text.find("\nran ", at + 1)) {
        ++runs;
    }
    return runs;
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
    const std::wstring name = self.substr(self.find_last_of(L"\\/") + 1);
    const std::wstring commandLine = GetCommandLineW();
    if (commandLine.find(L" --handed-over") != std::wstring::npos) {
        Sleep(3000);
        append(self + L".ran", "handed over\r\n") || append(name + L".ran", "handed over\r\n");
        append(L"install_order.txt", utf8(name) + " handed over\r\n");
        return 0;
    }
    // Beside itself; or, where its own path cannot be written to (Wine's path of a program on a
    // share), in the folder it was started in, which is its own.
    std::wstring ran = self + L".ran";
    const std::string line = "ran " + utf8(commandLine) + "\r\n";
    if (!append(ran, line)) {
        ran = name + L".ran";
        if (!append(ran, line)) {
            return 101;
        }
    }
    append(L"install_order.txt", utf8(name) + "\r\n");
    if (name.find(L"_hang") != std::wstring::npos) {
        Sleep(INFINITE);
    }
    if (name.find(L"_busy") != std::wstring::npos) {
        return runsIn(ran) <= 2 ? 1618 : 0;
    }
    if (name.find(L"_handover") != std::wstring::npos) {
        std::wstring copy = L"\"" + self + L"\" --handed-over";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(self.c_str(), copy.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process)) {
            return 102;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return name.find(L"_ok") != std::wstring::npos ? 0 : statusOf(self);
}
