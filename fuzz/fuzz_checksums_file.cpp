// The checksums file: every line is read or reported, never a crash, and what is read holds
// together: 32-byte digests, paths inside the index without empty or "." parts that read back as
// written, and no digest for a path given two.

#include "catalogue/checksums_file.h"
#include "fuzz_input.h"

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ChecksumsFile file = readChecksumsFile(fuzzBytes(data, size));
    for (auto it = file.digests.cbegin(); it != file.digests.cend(); ++it) {
        FUZZ_CHECK(it.value().size() == 32);
        FUZZ_CHECK(!it.key().isEmpty() && !it.key().startsWith(u'/'));
        const QStringList names = it.key().split(u'/');
        FUZZ_CHECK(!names.contains(QStringLiteral("..")) && !names.contains(QStringLiteral(".")) &&
                   !names.contains(QString()));
        FUZZ_CHECK(!file.twoDigests.contains(it.key()) && file.lines.contains(it.key()));
        const ChecksumsFile again = readChecksumsFile(checksumLine(it.value(), it.key()));
        FUZZ_CHECK(again.digestOf(it.key()) == it.value());
    }
    return 0;
}
