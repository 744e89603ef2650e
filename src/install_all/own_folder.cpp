#include "own_folder.h"

#include "setup_selection.h"
#include "wide_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <windows.h>

namespace torvane::install_all {

std::wstring ownPath() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    // Wine names a program started from a share "UNC\server\share\...".
    if (path.starts_with(L"UNC\\")) {
        path.replace(0, 3, L"\\");
    }
    return path;
}

std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring startablePath(const std::wstring& folder, const std::wstring& name) {
    const std::wstring path = folder + name;
    if (path.size() < MAX_PATH) {
        return path;
    }
    std::wstring shortFolder(32768, L'\0');
    const DWORD length = GetShortPathNameW(folder.c_str(), shortFolder.data(),
                                           static_cast<DWORD>(shortFolder.size()));
    if (length == 0 || length >= shortFolder.size()) {
        return path;
    }
    shortFolder.resize(length);
    return shortFolder + name;
}

void listFolder(const std::wstring& folder, std::vector<std::string>& setups,
                std::vector<std::string>& own) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            continue;
        }
        std::string name = toUtf8(found.cFileName);
        switch (classifyFolderFile(name)) {
        case FolderFile::setup:
            setups.push_back(std::move(name));
            break;
        case FolderFile::ownProgram:
            own.push_back(std::move(name));
            break;
        case FolderFile::other:
            break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::string readFile(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace torvane::install_all
