/*
 * Finds where the version starts in a setup's name, and from that which software the setup is of.
 * readNamedSetup() folds the name once, tries the software it is given through setupOfSoftware(),
 * and otherwise takes the text before the first version. Both ways end in readSetupFacts(), with
 * positions that count bytes of the folded name.
 */
#include "setup_rule/setup_software.h"

#include "setup_rule/case_folding.h"

namespace torvane::setup_rule {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::size_t> versionAfter(std::string_view folded, std::size_t position) {
    std::size_t start = position + 1;
    if (start < folded.size() && folded[start] == 'v') {
        ++start;
    }
    std::size_t i = start;
    while (i < folded.size() && isDigit(folded[i])) {
        ++i;
    }
    // The extension's dot is enough: "foo_7.exe" has a version starting at 7, while
    // "foo_64bit.exe" has none.
    if (i == start || i >= folded.size() || folded[i] != '.') {
        return std::nullopt;
    }
    return start;
}

std::optional<SetupFacts> setupOfSoftware(std::string_view folded, std::string_view foldedSoftware,
                                          std::size_t length) {
    const auto versionAt = [&](std::size_t nameStart) -> std::optional<std::size_t> {
        const std::size_t underscore = nameStart + foldedSoftware.size();
        // The "_" must come right after the software: for "foo", "foobar_1.0.exe" fails here, and
        // "foo_bar_1.0.exe" fails in versionAfter().
        if (folded.substr(nameStart, foldedSoftware.size()) != foldedSoftware ||
            underscore >= folded.size() || folded[underscore] != '_') {
            return std::nullopt;
        }
        return versionAfter(folded, underscore);
    };
    if (folded.starts_with(foldedSetupPrefix)) {
        if (const auto start = versionAt(foldedSetupPrefix.size())) {
            return readSetupFacts(folded, *start, true, length);
        }
    }
    if (const auto start = versionAt(0)) {
        return readSetupFacts(folded, *start, false, length);
    }
    return std::nullopt;
}

NamedSetup readNamedSetup(std::string_view fileName, std::string_view software) {
    const std::string folded = foldCase(fileName);
    const std::size_t length = characterCount(fileName);
    if (!software.empty()) {
        std::string foldedSoftware = foldCase(software);
        if (std::optional<SetupFacts> facts = setupOfSoftware(folded, foldedSoftware, length)) {
            return {std::move(foldedSoftware), std::move(*facts)};
        }
    }
    NamedSetup setup;
    setup.facts.length = length;
    bool found = false;
    forEachVersionStart(folded, [&](std::size_t underscore, std::size_t versionStart) {
        if (found) {
            // forEachVersionStart() cannot be stopped, so later versions are passed over.
            return;
        }
        found = true;
        // In "setup_1.0.exe" the version follows the prefix's own "_", at 5, below the prefix's
        // size of 6. Taken as prefixed, the length 5 - 6 below would wrap around; instead the
        // software is "setup".
        const bool prefixed =
            folded.starts_with(foldedSetupPrefix) && underscore >= foldedSetupPrefix.size();
        const std::size_t nameStart = prefixed ? foldedSetupPrefix.size() : 0;
        setup.software = folded.substr(nameStart, underscore - nameStart);
        setup.facts = readSetupFacts(folded, versionStart, prefixed, length);
    });
    if (!found) {
        setup.software = folded;
        setup.facts.version.reset();
    }
    return setup;
}

} // namespace torvane::setup_rule
