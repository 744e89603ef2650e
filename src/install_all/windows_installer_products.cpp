#include "windows_installer_products.h"

#include "msi_handle.h"
#include "wide_text.h"

namespace torvane::install_all {

namespace {

std::string productInfo(const std::wstring& productCode, const wchar_t* property) {
    wchar_t probe[1] = {L'\0'};
    DWORD length = 0;
    const UINT status = MsiGetProductInfoW(productCode.c_str(), property, probe, &length);
    if (status != ERROR_MORE_DATA && status != ERROR_SUCCESS) {
        return {};
    }
    std::wstring text(length + 1, L'\0');
    length = static_cast<DWORD>(text.size());
    if (MsiGetProductInfoW(productCode.c_str(), property, text.data(), &length) != ERROR_SUCCESS) {
        return {};
    }
    text.resize(length);
    return toUtf8(text);
}

} // namespace

std::optional<InstalledProduct>
WindowsInstallerProducts::installed(const std::string& productCode) const {
    const std::wstring code = toWide(productCode);
    if (MsiQueryProductStateW(code.c_str()) != INSTALLSTATE_DEFAULT) {
        return std::nullopt;
    }
    return InstalledProduct{productCode, productInfo(code, L"InstalledProductName"),
                            productInfo(code, L"VersionString")};
}

std::vector<InstalledProduct>
WindowsInstallerProducts::related(const std::string& upgradeCode) const {
    const std::wstring code = toWide(upgradeCode);
    std::vector<InstalledProduct> products;
    // A ProductCode and its terminator.
    wchar_t product[39];
    for (DWORD index = 0; MsiEnumRelatedProductsW(code.c_str(), 0, index, product) == ERROR_SUCCESS;
         ++index) {
        if (std::optional<InstalledProduct> found = installed(toUtf8(product))) {
            products.push_back(std::move(*found));
        }
    }
    return products;
}

} // namespace torvane::install_all
