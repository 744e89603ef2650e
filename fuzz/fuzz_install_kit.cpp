// What install_all.exe reads from a folder: a setup's bytes, told apart by their markers without
// reading past what the file holds, and the kit file, read or reported line by line and written
// back the same.

#include "fuzz_input.h"
#include "install_all/installer_kind.h"
#include "install_all/kit_file.h"

#include <string>
#include <string_view>

using namespace torvane::install_all;

namespace {

class Bytes : public ByteSource {
public:
    explicit Bytes(std::string_view bytes)
        : m_bytes(bytes) {}

    std::string read(std::uint64_t offset, std::size_t size) override {
        return offset >= m_bytes.size() ? std::string() : std::string(m_bytes.substr(offset, size));
    }

private:
    std::string_view m_bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Bytes file(bytes);
    const InstallerKind kind = recogniseInstaller(file);
    FUZZ_CHECK(kindOfKey(kindKey(kind)) == kind);

    const Kit kit = parseKit(bytes);
    const Kit again = parseKit(formatKit(kit.entries));
    FUZZ_CHECK(again.problems.empty());
    FUZZ_CHECK(again.entries == kit.entries);
    return 0;
}
