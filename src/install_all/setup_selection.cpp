#include "setup_selection.h"

#include "setup_rule/name_order.h"
#include "setup_rule/setup_software.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace torvane::install_all {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

FolderFile classifyFolderFile(std::string_view name) {
    const std::string_view extension =
        name.size() > 4 ? name.substr(name.size() - 4) : std::string_view();
    const bool program = sameLetters(extension, ".exe");
    if (program && sameLetters(name, "install_all.exe")) {
        return FolderFile::other;
    }
    if (program && (sameLetters(name, "torvane.exe") || sameLetters(name, "torvane-cli.exe") ||
                    sameLetters(name.substr(0, 5), "unins"))) {
        return FolderFile::ownProgram;
    }
    return program || sameLetters(extension, ".msi") ? FolderFile::setup : FolderFile::other;
}

std::vector<SetupChoice> chooseSetups(std::vector<std::string> names, const Kit& kit,
                                      const setup_rule::Pc& pc) {
    // The kit's line of a setup whose software it names; the others after them.
    std::map<std::string, std::size_t> rank;
    for (const std::string& name : names) {
        const KitEntry* entry = kit.find(name);
        rank[name] = entry && !entry->software.empty()
                         ? static_cast<std::size_t>(entry - kit.entries.data())
                         : kit.entries.size();
    }
    std::sort(names.begin(), names.end(), [&rank](const std::string& a, const std::string& b) {
        const std::size_t rankA = rank.at(a);
        const std::size_t rankB = rank.at(b);
        return rankA != rankB ? rankA < rankB : setup_rule::comesBefore(a, b);
    });
    std::vector<setup_rule::NamedSetup> setups;
    setups.reserve(names.size());
    // The first setup of each software that none before it ranks above.
    std::map<std::string, std::size_t> best;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const KitEntry* known = kit.find(names[i]);
        setups.push_back(
            setup_rule::readNamedSetup(names[i], known ? std::string_view(known->software) : ""));
        const auto [found, added] = best.try_emplace(setups[i].software, i);
        if (!added &&
            setup_rule::compareSetups(setups[i].facts, setups[found->second].facts, pc).order < 0) {
            found->second = i;
        }
    }
    std::vector<SetupChoice> choices;
    choices.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SetupChoice choice{names[i], std::nullopt};
        if (const std::size_t chosen = best.at(setups[i].software); chosen != i) {
            choice.yieldsTo = names[chosen];
            const setup_rule::RankStep step =
                setup_rule::compareSetups(setups[chosen].facts, setups[i].facts, pc).step;
            choice.reason = setup_rule::yieldReason(step, setups[i].facts, pc);
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

} // namespace torvane::install_all
