#pragma once

// Windows Installer's headers need windows.h first.
// clang-format off
#include <windows.h>
#include <msi.h>
#include <msiquery.h>
// clang-format on

namespace torvane::install_all {

// A Windows Installer handle, closed with its owner.
class MsiHandle {
public:
    MsiHandle() = default;
    ~MsiHandle() {
        if (m_handle) {
            MsiCloseHandle(m_handle);
        }
    }
    MsiHandle(const MsiHandle&) = delete;
    MsiHandle& operator=(const MsiHandle&) = delete;

    MSIHANDLE* out() { return &m_handle; }
    MSIHANDLE get() const { return m_handle; }

private:
    MSIHANDLE m_handle = 0;
};

} // namespace torvane::install_all
