#include "msi_package.h"

#include "msi_handle.h"
#include "wide_text.h"

namespace torvane::install_all {

namespace {

// The text of field `field` of `record`; empty when it holds none.
std::wstring recordString(MSIHANDLE record, unsigned field) {
    wchar_t probe[1] = {L'\0'};
    DWORD length = 0;
    if (MsiRecordGetStringW(record, field, probe, &length) != ERROR_MORE_DATA) {
        return {};
    }
    std::wstring text(length + 1, L'\0');
    length = static_cast<DWORD>(text.size());
    if (MsiRecordGetStringW(record, field, text.data(), &length) != ERROR_SUCCESS) {
        return {};
    }
    text.resize(length);
    return text;
}

} // namespace

std::optional<MsiPackage> readMsiPackage(const std::wstring& path) {
    MsiHandle database;
    // MSIDBOPEN_READONLY.
    if (MsiOpenDatabaseW(path.c_str(), nullptr, database.out()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    MsiHandle view;
    if (MsiDatabaseOpenViewW(database.get(), L"SELECT `Property`, `Value` FROM `Property`",
                             view.out()) != ERROR_SUCCESS ||
        MsiViewExecute(view.get(), 0) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    MsiPackage package;
    for (;;) {
        MsiHandle record;
        if (MsiViewFetch(view.get(), record.out()) != ERROR_SUCCESS) {
            break;
        }
        const std::wstring property = recordString(record.get(), 1);
        std::string* value = property == L"ProductCode"      ? &package.productCode
                             : property == L"ProductVersion" ? &package.productVersion
                             : property == L"UpgradeCode"    ? &package.upgradeCode
                                                             : nullptr;
        if (value) {
            *value = toUtf8(recordString(record.get(), 2));
        }
    }
    MsiViewClose(view.get());
    return package;
}

} // namespace torvane::install_all
