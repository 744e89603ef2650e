// A setup's file name, as the catalogue and install_all.exe read it: any bytes fold to a text that
// folds to itself, and any name reads as the setup of some software without reading past it.

#include "fuzz_input.h"
#include "setup_rule/case_folding.h"
#include "setup_rule/setup_software.h"

#include <string_view>

using namespace torvane::setup_rule;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string folded = foldCase(name);
    FUZZ_CHECK(foldCase(folded) == folded);

    const NamedSetup setup = readNamedSetup(name, {});
    FUZZ_CHECK(setup.facts.length == characterCount(name));
    // Read again as the setup of the software it names, it says the same.
    if (setup.facts.version) {
        const std::optional<SetupFacts> again = setupOfSoftware(folded, setup.software, 0);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->version == setup.facts.version);
        FUZZ_CHECK(again->preRelease == setup.facts.preRelease);
        FUZZ_CHECK(again->architecture == setup.facts.architecture);
    }
    const Pc pc{Architecture::arm, Pc::Language::french};
    const Ranking self = compareSetups(setup.facts, setup.facts, pc);
    FUZZ_CHECK(self.order == 0);
    return 0;
}
