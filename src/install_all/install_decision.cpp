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
    return describe(UninstallEntry{evidence.view, evidence.code, evidence.name, evidence.version,
                                   evidence.windowsInstaller});
}

std::string describe(const UninstallEntry& entry) {
    std::string text = entry.displayName;
    text += entry.displayVersion.empty() ? "" : " ";
    text += entry.displayVersion;
    text += ", ";
    text += viewName(entry.view);
    return text;
}

Evidence findInstalled(const SetupIdentity& setup, const InstalledAs& word,
                       const UninstallEntries& entries, const InstalledProducts& products) {
    std::vector<Evidence> candidates;
    switch (word.kind) {
    case InstalledAs::Kind::alwaysInstall:
        return {};
    case InstalledAs::Kind::windowsInstallerCode:
        if (const std::optional<InstalledProduct> product = products.installed(word.value)) {
            return ofProduct(*product);
        }
        return highest(relatedProducts(products, word.value), setup);
    case InstalledAs::Kind::displayNameStart:
        for (const UninstallEntry& entry : entries) {
            if (startsWithCaseless(entry.displayName, word.value)) {
                candidates.push_back(ofEntry(entry));
            }
        }
        return highest(candidates, setup);
    case InstalledAs::Kind::detect:
        break;
    }
    if (!setup.productCode.empty()) {
        if (const std::optional<InstalledProduct> product = products.installed(setup.productCode)) {
            return ofProduct(*product);
        }
    }
    if (!setup.upgradeCode.empty()) {
        const Evidence related = highest(relatedProducts(products, setup.upgradeCode), setup);
        if (related.source != Evidence::Source::none) {
            return related;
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
    return highest(candidates, setup);
}

Decision decide(const SetupIdentity& setup, const InstalledAs& word,
                const UninstallEntries& entries, const InstalledProducts& products) {
    if (word.kind == InstalledAs::Kind::alwaysInstall) {
        return {Verdict::install, InstallReason::alwaysAsked, {}};
    }
    const Evidence found = findInstalled(setup, word, entries, products);
    // Its own ProductCode: the very package is installed, whatever version it says.
    if (word.kind == InstalledAs::Kind::detect && !setup.productCode.empty() &&
        found.source == Evidence::Source::windowsInstaller && found.code == setup.productCode) {
        return {Verdict::alreadyInstalled, InstallReason::notFound, found};
    }
    return judge(setup, found);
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
