/*
 * Walks the Uninstall keys of HKLM and HKCU and turns the programs found there into entries
 * appended to one shared list. readUninstallEntries calls readView once per registry view;
 * readView goes through the subkeys in turn, filters them, and reads their values through
 * stringValue and numberValue. A key or value that cannot be read is treated as absent, so a
 * failure shortens the list and is not reported.
 */
#include "registry_programs.h"

#include "wide_text.h"

#include <optional>
#include <windows.h>

namespace torvane::install_all {

namespace {

constexpr const wchar_t* uninstallPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// Owns one open registry key and closes it at the end of its scope, whichever `continue` or return
// leaves it. A failed open holds null, so get() has to be tested before use. Copying is deleted
// because two owners would close the same handle twice.
class Key {
public:
    Key(HKEY parent, const wchar_t* path, REGSAM view) {
        if (RegOpenKeyExW(parent, path, 0, KEY_READ | view, &m_key) != ERROR_SUCCESS) {
            m_key = nullptr;
        }
    }
    ~Key() {
        if (m_key) {
            RegCloseKey(m_key);
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

std::optional<std::wstring> stringValue(HKEY key, const wchar_t* name) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // The size is in bytes and may or may not count a terminator: "8.6" stored with one is 8
    // bytes, giving a buffer of 5 characters, one to spare.
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The stored text may or may not end with its terminator.
    value.resize(size / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') {
        value.pop_back();
    }
    return value;
}

// Absent unless the value is a REG_DWORD; `value` has room for four bytes, so longer data fails
// the query.
std::optional<DWORD> numberValue(HKEY key, const wchar_t* name) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD) {
        return std::nullopt;
    }
    return value;
}

void readView(HKEY root, REGSAM view, RegistryView name, UninstallEntries& entries) {
    const Key uninstall(root, uninstallPath, view);
    if (!uninstall.get()) {
        return;
    }
    // Key names are at most 255 characters.
    wchar_t keyName[256];
    for (DWORD index = 0;; ++index) {
        // RegEnumKeyExW replaces the length with that of the name it read, so it is set again to
        // the full 256 before each call.
        DWORD length = static_cast<DWORD>(std::size(keyName));
        const LSTATUS status = RegEnumKeyExW(uninstall.get(), index, keyName, &length, nullptr,
                                             nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (status != ERROR_SUCCESS) {
            continue;
        }
        const Key entry(uninstall.get(), keyName, view);
        if (!entry.get() || numberValue(entry.get(), L"SystemComponent").value_or(0) == 1) {
            continue;
        }
        const std::optional<std::wstring> displayName = stringValue(entry.get(), L"DisplayName");
        if (!displayName || displayName->empty()) {
            continue;
        }
        std::string version = toUtf8(stringValue(entry.get(), L"DisplayVersion").value_or(L""));
        if (version.empty()) {
            // An empty or missing DisplayVersion falls back on the numbers: major 3 without a
            // minor gives "3.0"; without a major the version stays empty.
            const std::optional<DWORD> major = numberValue(entry.get(), L"VersionMajor");
            const std::optional<DWORD> minor = numberValue(entry.get(), L"VersionMinor");
            if (major) {
                version = std::to_string(*major) + "." + std::to_string(minor.value_or(0));
            }
        }
        entries.push_back({name, toUtf8(keyName), toUtf8(*displayName), std::move(version),
                           numberValue(entry.get(), L"WindowsInstaller").value_or(0) == 1});
    }
}

} // namespace

UninstallEntries readUninstallEntries() {
    UninstallEntries entries;
    readView(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, RegistryView::machine64, entries);
    readView(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, RegistryView::machine32, entries);
    readView(HKEY_CURRENT_USER, 0, RegistryView::user, entries);
    return entries;
}

} // namespace torvane::install_all
