// The packs file, matched against a small index: it is read or refused with the program's own
// errors, and what it reads holds together.

#include "catalogue/downloadables.h"
#include "catalogue/packs_file.h"
#include "fuzz_input.h"
#include "logging/logger.h"
#include "net/errors.h"

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Logger logger(QStringLiteral("Torvane"));
    static const QStringList entries{
        QStringLiteral("Setup_Foo_1.2.exe"), QStringLiteral("Foo_1.10.msi"),
        QStringLiteral("Setup_Bar Pro_2.0.exe"), QStringLiteral("Tools/Notes.txt"),
        QStringLiteral("Setup_A+B (x64)_3.1_x64.exe")};
    static const Downloadables downloadables = getDownloadablesInfo(entries, logger);
    try {
        const PacksFile file = readPacksFile(fuzzText(data, size), entries, downloadables);
        for (const auto& software : file.softwares) {
            FUZZ_CHECK(software != nullptr);
            if (file.packNames) {
                for (const QString& pack : software->packs) {
                    FUZZ_CHECK(file.packNames->contains(pack));
                }
            }
        }
        const QStringList packs = getPacks(file.softwares);
        FUZZ_CHECK(std::is_sorted(packs.begin(), packs.end()));
    } catch (const Error&) {
    }
    return 0;
}
