#include "this_pc.h"

#include <windows.h>

namespace torvane::install_all {

namespace {

using setup_rule::Architecture;

Architecture ofMachine(USHORT machine) {
    switch (machine) {
    case IMAGE_FILE_MACHINE_ARM64:
        return Architecture::arm;
    case IMAGE_FILE_MACHINE_I386:
        return Architecture::x86;
    default:
        return Architecture::x64;
    }
}

Architecture nativeArchitecture() {
    // Windows 10 1709 and later tell the native machine even to an emulated program;
    // GetNativeSystemInfo() tells an x64 program emulated on ARM64 that the PC is x64.
    using IsWow64Process2Function = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    if (const HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
        const auto isWow64Process2 = reinterpret_cast<IsWow64Process2Function>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process2")));
        USHORT process = 0;
        USHORT native = 0;
        if (isWow64Process2 && isWow64Process2(GetCurrentProcess(), &process, &native)) {
            return ofMachine(native);
        }
    }
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_ARM64:
        return Architecture::arm;
    case PROCESSOR_ARCHITECTURE_INTEL:
        return Architecture::x86;
    default:
        return Architecture::x64;
    }
}

} // namespace

setup_rule::Pc thisPc(Language language) {
    return {nativeArchitecture(), language == Language::french ? setup_rule::Pc::Language::french
                                                               : setup_rule::Pc::Language::english};
}

} // namespace torvane::install_all
