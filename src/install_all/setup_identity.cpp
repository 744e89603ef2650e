/*
 * Derives a setup's software, version and architecture from its file name and the software name
 * its kit may give. setup_rule reads the name; versionText then goes back to the folded name to
 * recover the version as it was written, since the parsed numbers have lost their leading zeros.
 */
#include "setup_identity.h"

#include "setup_rule/case_folding.h"
#include "setup_rule/setup_software.h"
#include "setup_rule/version_order.h"

namespace torvane::install_all {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The version `version` as `folded` writes it ("24.08", not "24.8").
std::string versionText(std::string_view folded, const std::vector<std::int64_t>& version) {
    std::string text;
    setup_rule::forEachVersionStart(folded, [&](std::size_t, std::size_t start) {
        std::size_t end = start;
        while (end < folded.size() && (isDigit(folded[end]) || folded[end] == '.')) {
            ++end;
        }
        std::string_view run = folded.substr(start, end - start);
        // In "app-24.08.exe" the run is "24.08." up to the extension; its last dot goes before
        // parsing.
        while (!run.empty() && run.back() == '.') {
            run.remove_suffix(1);
        }
        // The first run equal to the version read is kept; when none matches, the text stays
        // empty.
        if (text.empty() && version_order::parse(run) == version) {
            text = run;
        }
    });
    return text;
}

} // namespace

SetupIdentity identityFromName(std::string_view fileName, std::string_view kitSoftware) {
    const setup_rule::NamedSetup named = setup_rule::readNamedSetup(fileName, kitSoftware);
    const std::string folded = setup_rule::foldCase(fileName);
    SetupIdentity identity;
    identity.software = kitSoftware.empty() ? named.software : std::string(kitSoftware);
    // A missing version changes the software only when the kit gives none: "tool.exe" then becomes
    // "tool", and a name without a dot is kept whole.
    if (named.facts.version) {
        identity.version = versionText(folded, *named.facts.version);
    } else if (kitSoftware.empty()) {
        // A name without a version is its software's, the extension aside.
        identity.software = folded.substr(0, folded.rfind('.'));
    }
    identity.architecture = named.facts.architecture;
    return identity;
}

} // namespace torvane::install_all
