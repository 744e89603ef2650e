#include "install_decision.h"

#include "program_name.h"
#include "program_version.h"
#include "setup_rule/case_folding.h"

namespace torvane::install_all {

namespace {

Evidence ofProduct(const InstalledProduct& product) {
    return {Evidence::Source::windowsInstaller,
            product.name,
            product.productCode,
            product.version,
            RegistryView::machine64,
            true};
}

Evidence ofEntry(const UninstallEntry& entry) {
    return {Evidence::Source::uninstallEntry,
            entry.displayName,
            entry.key,
            entry.displayVersion,
            entry.view,
            entry.windowsInstaller};
}

// Windows Installer's order applies when both the setup and what is installed are its.
bool bothWindowsInstaller(const SetupIdentity& setup, const Evidence& found) {
    return !setup.productCode.empty() && found.windowsInstaller;
}

// The one of the highest version among `candidates` (one with a version above those without);
// source none when there is none.
Evidence highest(const std::vector<Evidence>& candidates, const SetupIdentity& setup) {
    Evidence best;
    std::optional<std::vector<std::int64_t>> bestVersion;
    for (const Evidence& candidate : candidates) {
        const std::optional<std::vector<std::int64_t>> version =
            readProgramVersion(candidate.version);
        const bool better =
            best.source == Evidence::Source::none ||
            (version &&
             (!bestVersion || compareProgramVersions(*version, *bestVersion,
                                                     bothWindowsInstaller(setup, candidate)) > 0));
        if (better) {
            best = candidate;
            bestVersion = version;
        }
    }
    return best;
}

Decision judge(const SetupIdentity& setup, const Evidence& found) {
    if (found.source == Evidence::Source::none) {
        return {};
    }
    const std::optional<std::vector<std::int64_t>> installed = readProgramVersion(found.version);
    if (!installed) {
        return {Verdict::install, InstallReason::foundWithoutVersion, found};
    }
    const std::optional<std::vector<std::int64_t>> own = readProgramVersion(setup.version);
    if (!own) {
        return {Verdict::install, InstallReason::setupWithoutVersion, found};
    }
    const int order = compareProgramVersions(*own, *installed, bothWindowsInstaller(setup, found));
    const Verdict verdict = order > 0    ? Verdict::upgrade
                            : order == 0 ? Verdict::alreadyInstalled
                                         : Verdict::newerInstalled;
    return {verdict, InstallReason::notFound, found};
}

std::vector<Evidence> relatedProducts(const InstalledProducts& products,
                                      const std::string& upgradeCode) {
    std::vector<Evidence> found;
    for (const InstalledProduct& product : products.related(upgradeCode)) {
        found.push_back(ofProduct(product));
    }
    return found;
}

bool startsWithCaseless(std::string_view text, std::string_view start) {
    const std::string foldedText = setup_rule::foldCase(text);
    const std::string foldedStart = setup_rule::foldCase(start);
    return std::string_view(foldedText).starts_with(foldedStart);
}

} // namespace

std::string describe(const Evidence& evidence) {
    std::string text;
    if (evidence.source == Evidence::Source::windowsInstaller) {
        text = "Windows Installer ";
        text += evidence.code;
        text += evidence.name.empty() ? "" : " ";
        text += evidence.name;
        text += evidence.version.empty() ? "" : " ";
        text += evidence.version;
        return text;
    }
    text = evidence.name;
    text += evidence.version.empty() ? "" : " ";
    text += evidence.version;
    text += ", ";
    text += viewName(evidence.view);
    return text;
}

Decision decide(const SetupIdentity& setup, const InstalledAs& word,
                const UninstallEntries& entries, const InstalledProducts& products) {
    std::vector<Evidence> candidates;
    switch (word.kind) {
    case InstalledAs::Kind::alwaysInstall:
        return {Verdict::install, InstallReason::alwaysAsked, {}};
    case InstalledAs::Kind::windowsInstallerCode:
        if (const std::optional<InstalledProduct> product = products.installed(word.value)) {
            return judge(setup, ofProduct(*product));
        }
        return judge(setup, highest(relatedProducts(products, word.value), setup));
    case InstalledAs::Kind::displayNameStart:
        for (const UninstallEntry& entry : entries) {
            if (startsWithCaseless(entry.displayName, word.value)) {
                candidates.push_back(ofEntry(entry));
            }
        }
        return judge(setup, highest(candidates, setup));
    case InstalledAs::Kind::detect:
        break;
    }
    if (!setup.productCode.empty()) {
        if (const std::optional<InstalledProduct> product = products.installed(setup.productCode)) {
            return {Verdict::alreadyInstalled, InstallReason::notFound, ofProduct(*product)};
        }
    }
    if (!setup.upgradeCode.empty()) {
        const Evidence related = highest(relatedProducts(products, setup.upgradeCode), setup);
        if (related.source != Evidence::Source::none) {
            return judge(setup, related);
        }
    }
    for (const UninstallEntry& entry : entries) {
        if (isProgramOf(entry.displayName, setup.software) &&
            architecturesAgree(
                setup_rule::architectureNamedIn(setup_rule::foldCase(entry.displayName)),
                setup.architecture)) {
            candidates.push_back(ofEntry(entry));
        }
    }
    return judge(setup, highest(candidates, setup));
}

bool skips(const Decision& decision) {
    return decision.verdict == Verdict::alreadyInstalled ||
           decision.verdict == Verdict::newerInstalled;
}

bool listsInstalled(const Decision& after) {
    return skips(after) || after.reason == InstallReason::setupWithoutVersion ||
           after.reason == InstallReason::alwaysAsked;
}

} // namespace torvane::install_all
