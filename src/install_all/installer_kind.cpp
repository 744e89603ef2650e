#include "installer_kind.h"

#include <array>
#include <fstream>

namespace torvane::install_all {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view compoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv;
// {000C1084-0000-0000-C000-000000000046}, the class of a Windows Installer package, as stored.
constexpr std::string_view installerPackageClass =
    "\x84\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"sv;
constexpr std::string_view nsisSignature = "\xEF\xBE\xAD\xDE"
                                           "NullsoftInst"sv;
constexpr std::string_view innoSetupData = "Inno Setup Setup Data ("sv;
// The start of the setup loader's table, whose identifier is 12 bytes long.
constexpr std::string_view innoOffsetTable = "rDlPtS"sv;
constexpr std::uint64_t innoTableIdentifier = 12;
// "InstallShield" in UTF-16, as a program's version information holds it.
constexpr std::string_view installShieldName = "I\0n\0s\0t\0a\0l\0l\0S\0h\0i\0e\0l\0d\0"sv;

constexpr std::uint64_t nsisAlignment = 512;
constexpr std::uint64_t nsisSearch = 64 * 1024;
constexpr std::uint64_t overlaySearch = 1024 * 1024;
constexpr std::uint64_t maxResources = 16 * 1024 * 1024;
constexpr std::uint16_t maxSections = 96;

std::uint64_t little(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint64_t value = 0;
    if (offset + size > bytes.size()) {
        return 0;
    }
    for (std::size_t i = size; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

bool startsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

struct Section {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct Program {
    std::array<Section, maxSections> sections;
    std::uint16_t sectionCount = 0;
    // Where the data after the program starts.
    std::uint64_t overlay = 0;

    const Section* find(std::string_view name) const {
        for (std::uint16_t i = 0; i < sectionCount; ++i) {
            if (sections[i].name == name) {
                return &sections[i];
            }
        }
        return nullptr;
    }
};

std::optional<Program> readProgram(ByteSource& file, std::string_view head) {
    if (!startsWith(head, "MZ")) {
        return std::nullopt;
    }
    const std::uint64_t header = little(head, 0x3C, 4);
    const std::string coff = file.read(header, 24);
    if (!startsWith(coff, "PE\0\0"sv) || coff.size() < 24) {
        return std::nullopt;
    }
    Program program;
    program.sectionCount = static_cast<std::uint16_t>(little(coff, 6, 2));
    if (program.sectionCount > maxSections) {
        return std::nullopt;
    }
    const std::uint64_t table = header + 24 + little(coff, 20, 2);
    const std::string entries = file.read(table, std::size_t{40} * program.sectionCount);
    if (entries.size() < std::size_t{40} * program.sectionCount) {
        return std::nullopt;
    }
    for (std::uint16_t i = 0; i < program.sectionCount; ++i) {
        const std::string_view entry = std::string_view(entries).substr(std::size_t{40} * i, 40);
        Section& section = program.sections[i];
        const std::string_view name = entry.substr(0, 8);
        section.name = std::string(name.substr(0, name.find('\0')));
        section.size = little(entry, 16, 4);
        section.offset = little(entry, 20, 4);
        program.overlay = std::max(program.overlay, section.offset + section.size);
    }
    return program;
}

bool isMsiPackage(ByteSource& file, std::string_view head) {
    const std::uint64_t sectorShift = little(head, 0x1E, 2);
    if (sectorShift < 7 || sectorShift > 16) {
        return false;
    }
    // The first directory entry is the root storage; its class follows its name and links.
    const std::uint64_t directory = (little(head, 0x30, 4) + 1) << sectorShift;
    return file.read(directory + 0x50, installerPackageClass.size()) == installerPackageClass;
}

bool hasNsisHeader(ByteSource& file, const Program& program) {
    const std::uint64_t start = program.overlay / nsisAlignment * nsisAlignment;
    const std::string data = file.read(start, nsisSearch);
    for (std::size_t at = 0; at + 4 + nsisSignature.size() <= data.size(); at += nsisAlignment) {
        if (std::string_view(data).substr(at + 4, nsisSignature.size()) == nsisSignature) {
            return true;
        }
    }
    return false;
}

// Whether one of the offsets of the setup loader's table leads to the setup data.
bool innoTableLeadsToSetupData(ByteSource& file, std::uint64_t table) {
    // The table's fields after its identifier: 32-bit offsets in older loaders, 64-bit ones in
    // newer ones; the signature at the end of one of them is what counts.
    const std::string fields = file.read(table + innoTableIdentifier, 64);
    for (std::size_t at = 0; at + 4 <= fields.size(); at += 4) {
        for (const std::size_t size : {std::size_t{4}, std::size_t{8}}) {
            const std::uint64_t offset = little(fields, at, size);
            if (offset != 0 && file.read(offset, innoSetupData.size()) == innoSetupData) {
                return true;
            }
        }
    }
    return false;
}

bool isInnoSetup(ByteSource& file, std::string_view head, std::string_view resources,
                 std::uint64_t resourcesStart) {
    // Older loaders point to their table from the DOS header: "Inno", the offset, its complement.
    if (head.substr(0x30, 4) == "Inno") {
        const std::uint64_t table = little(head, 0x34, 4);
        if ((table ^ little(head, 0x38, 4)) == 0xFFFFFFFF &&
            innoTableLeadsToSetupData(file, table)) {
            return true;
        }
    }
    const std::size_t found = resources.find(innoOffsetTable);
    return found != std::string_view::npos &&
           innoTableLeadsToSetupData(file, resourcesStart + found);
}

} // namespace

InstallerKind recogniseInstaller(ByteSource& file) {
    const std::string head = file.read(0, 4096);
    if (startsWith(head, compoundFileSignature)) {
        return isMsiPackage(file, head) ? InstallerKind::windowsInstaller : InstallerKind::unknown;
    }
    const std::optional<Program> program = readProgram(file, head);
    if (!program) {
        return InstallerKind::unknown;
    }
    if (program->find(".wixburn")) {
        return InstallerKind::wixBundle;
    }
    if (hasNsisHeader(file, *program)) {
        return InstallerKind::nsis;
    }
    std::string resources;
    std::uint64_t resourcesStart = 0;
    if (const Section* section = program->find(".rsrc"); section && section->size <= maxResources) {
        resources = file.read(section->offset, section->size);
        resourcesStart = section->offset;
    }
    if (isInnoSetup(file, head, resources, resourcesStart)) {
        return InstallerKind::innoSetup;
    }
    if (resources.find(installShieldName) != std::string::npos) {
        const std::string data = file.read(program->overlay, overlaySearch);
        return data.find(compoundFileSignature) != std::string::npos
                   ? InstallerKind::installShieldMsi
                   : InstallerKind::installShield;
    }
    return InstallerKind::unknown;
}

namespace {

class FileSource : public ByteSource {
public:
    explicit FileSource(const std::filesystem::path& path)
        : m_file(path, std::ios::binary) {}

    bool isOpen() const { return m_file.is_open(); }

    std::string read(std::uint64_t offset, std::size_t size) override {
        std::string bytes(size, '\0');
        m_file.clear();
        m_file.seekg(static_cast<std::streamoff>(offset));
        m_file.read(bytes.data(), static_cast<std::streamsize>(size));
        bytes.resize(m_file
                         ? size
                         : static_cast<std::size_t>(std::max<std::streamsize>(0, m_file.gcount())));
        return bytes;
    }

private:
    std::ifstream m_file;
};

struct KindText {
    InstallerKind kind;
    std::string_view key;
    std::string_view name;
    std::string_view switches;
};

constexpr std::array kindTexts{
    KindText{InstallerKind::windowsInstaller, "msi", "Windows Installer", "/qn /norestart"},
    KindText{InstallerKind::nsis, "nsis", "NSIS", "/S"},
    KindText{InstallerKind::innoSetup, "inno", "Inno Setup",
             "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP-"},
    KindText{InstallerKind::installShield, "installshield", "InstallShield", "/s"},
    KindText{InstallerKind::installShieldMsi, "installshield-msi", "InstallShield (MSI)",
             "/s /v\"/qn /norestart\""},
    KindText{InstallerKind::wixBundle, "wix-bundle", "WiX bundle", "/quiet /norestart"},
    KindText{InstallerKind::unknown, "unknown", "unknown", ""},
};

const KindText& textOf(InstallerKind kind) {
    for (const KindText& text : kindTexts) {
        if (text.kind == kind) {
            return text;
        }
    }
    return kindTexts.back();
}

} // namespace

InstallerKind recogniseInstallerFile(const std::filesystem::path& path) {
    FileSource file(path);
    return file.isOpen() ? recogniseInstaller(file) : InstallerKind::unknown;
}

std::string_view kindKey(InstallerKind kind) {
    return textOf(kind).key;
}

std::optional<InstallerKind> kindOfKey(std::string_view key) {
    for (const KindText& text : kindTexts) {
        if (text.key == key) {
            return text.kind;
        }
    }
    return std::nullopt;
}

std::string_view kindName(InstallerKind kind) {
    return textOf(kind).name;
}

std::string_view silentSwitches(InstallerKind kind) {
    return textOf(kind).switches;
}

} // namespace torvane::install_all
