// The administrator's switches file: every line is read or reported, and what it reads holds
// together.

#include "catalogue/switches_file.h"
#include "fuzz_input.h"

#include <QSet>

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SwitchesFile file = readSwitchesFile(fuzzText(data, size));
    FUZZ_CHECK(file.installedAs.size() == file.switches.size());
    QSet<QString> names;
    for (const auto& [name, switches] : file.switches) {
        // A ";" in the switches is a quoted cell's own, as a spreadsheet writes it.
        FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(!names.contains(name));
        names.insert(name);
        FUZZ_CHECK(file.switchesFor(name).has_value());
        FUZZ_CHECK(file.switchesFor(QStringLiteral("Setup_") + name + QStringLiteral("_1.0.exe")));
    }
    for (const QString& problem : file.problems) {
        FUZZ_CHECK(problem.startsWith(QStringLiteral("line ")));
    }
    return 0;
}
