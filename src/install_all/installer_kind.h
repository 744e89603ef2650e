#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torvane::install_all {

// The kinds of installer that can be told from their files, each with its own silent switches.
enum class InstallerKind {
    windowsInstaller,
    nsis,
    innoSetup,
    installShield,
    // An InstallShield setup launcher that carries a Windows Installer package.
    installShieldMsi,
    wixBundle,
    unknown,
};

// Reads parts of a file; a part past its end comes back shorter.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::string read(std::uint64_t offset, std::size_t size) = 0;
};

// Tells the kind of installer from the markers its file carries, without running it:
// - Windows Installer: a compound file whose root storage is an installer package;
// - WiX bundle: a program with a ".wixburn" section;
// - NSIS: the NSIS header (its signature and "NullsoftInst") at a 512-byte boundary of the data
//   after the program;
// - Inno Setup: the setup loader's offset table (pointed to at offset 0x30, or "rDlPtS" in the
//   program's resources) leading to the "Inno Setup Setup Data (" signature;
// - InstallShield: "InstallShield" in the program's resources (its version information); the
//   MSI-based form carries a compound file in the data after the program.
// Reads a few kilobytes of the file, and at most the program's resources and the first
// megabyte after the program.
InstallerKind recogniseInstaller(ByteSource& file);
// The same for a file; unknown when it cannot be read.
InstallerKind recogniseInstallerFile(const std::filesystem::path& path);

// The kind's name in the kit file: "msi", "nsis", "inno", "installshield", "installshield-msi",
// "wix-bundle", "unknown".
std::string_view kindKey(InstallerKind kind);
// The kind of a name of the kit file; absent for any other text.
std::optional<InstallerKind> kindOfKey(std::string_view key);
// How people call the kind, in the log and the summary.
std::string_view kindName(InstallerKind kind);

// The switches that make the kind install without a person; empty for an unknown kind, which
// is started as it is.
std::string_view silentSwitches(InstallerKind kind);

} // namespace torvane::install_all
