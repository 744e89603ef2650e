#include "setup_selection.h"

#include "catalogue/version_order.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

namespace torvane::install_all {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool comesBefore(const std::string& a, const std::string& b) {
    const auto byLetter = [](char x, char y) {
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byLetter)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byLetter)) {
        return false;
    }
    // std::string compares its characters as unsigned: by UTF-8 bytes, so by code points.
    return a < b;
}

// A name cut around its version.
struct Versioned {
    // The texts before and after the version, the extension left out.
    std::pair<std::string, std::string> software;
    std::vector<std::int64_t> version;
};

std::optional<Versioned> versionedName(std::string_view name) {
    for (std::size_t at = name.find('_'); at != std::string_view::npos;
         at = name.find('_', at + 1)) {
        std::size_t end = at + 1;
        while (end < name.size() && (isDigit(name[end]) || name[end] == '.')) {
            ++end;
        }
        std::string_view run = name.substr(at + 1, end - at - 1);
        const std::size_t dot = run.find('.');
        if (run.empty() || !isDigit(run[0]) || dot == std::string_view::npos) {
            continue;
        }
        while (!run.empty() && run.back() == '.') {
            run.remove_suffix(1);
        }
        std::optional<std::vector<std::int64_t>> version = version_order::parse(run);
        if (!version) {
            continue;
        }
        std::string_view after = name.substr(at + 1 + run.size());
        if (const std::size_t extension = after.rfind('.'); extension != std::string_view::npos) {
            after = after.substr(0, extension);
        }
        return Versioned{{std::string(name.substr(0, at + 1)), std::string(after)},
                         std::move(*version)};
    }
    return std::nullopt;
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

std::vector<SetupChoice> chooseSetups(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), comesBefore);
    struct Latest {
        std::string name;
        std::vector<std::int64_t> version;
    };
    std::map<std::pair<std::string, std::string>, Latest> latest;
    std::vector<std::optional<Versioned>> versions;
    versions.reserve(names.size());
    for (const std::string& name : names) {
        versions.push_back(versionedName(name));
        if (const auto& versioned = versions.back()) {
            const auto [found, added] =
                latest.try_emplace(versioned->software, Latest{name, versioned->version});
            if (!added && version_order::compare(versioned->version, found->second.version) > 0) {
                found->second = Latest{name, versioned->version};
            }
        }
    }
    std::vector<SetupChoice> choices;
    choices.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SetupChoice choice{names[i], std::nullopt, false};
        if (const auto& versioned = versions[i]) {
            const Latest& best = latest.at(versioned->software);
            if (best.name != names[i]) {
                choice.yieldsTo = best.name;
                choice.sameVersion = version_order::compare(versioned->version, best.version) == 0;
            }
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

} // namespace torvane::install_all
