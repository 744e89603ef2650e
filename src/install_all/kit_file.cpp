#include "kit_file.h"

#include "text_encoding.h"

#include <algorithm>
#include <optional>

namespace torvane::install_all {

namespace {

constexpr std::string_view header =
    "# How install_all.exe installs each setup of this folder, written by Torvane.\r\n"
    "# One setup a line: file name, software (empty: from the file name), installed as\r\n"
    "# ({GUID}, start of a DisplayName, - always; empty: found by its setup), kind, where\r\n"
    "# the switches come from (recognised, administrator, or edited: changed here by hand,\r\n"
    "# kept when Torvane writes this file again), switches; tab-separated. None: for a person.\r\n";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lower(x) == lower(y); });
}

// The next field of `line` up to a tab, taken off the line; the rest of it when `last`.
std::string_view takeField(std::string_view& line, bool last = false) {
    const std::size_t tab = last ? std::string_view::npos : line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

std::optional<SwitchesFrom> fromOfKey(std::string_view key) {
    for (const SwitchesFrom from :
         {SwitchesFrom::recognised, SwitchesFrom::administrator, SwitchesFrom::edited}) {
        if (key == fromKey(from)) {
            return from;
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view fromKey(SwitchesFrom from) {
    switch (from) {
    case SwitchesFrom::administrator:
        return "administrator";
    case SwitchesFrom::edited:
        return "edited";
    case SwitchesFrom::recognised:
        break;
    }
    return "recognised";
}

const KitEntry* Kit::find(std::string_view setup) const {
    const auto found = std::find_if(entries.begin(), entries.end(), [setup](const KitEntry& e) {
        return sameName(e.setup, setup);
    });
    return found == entries.end() ? nullptr : &*found;
}

std::string formatKit(const std::vector<KitEntry>& entries) {
    std::string text(header);
    for (const KitEntry& entry : entries) {
        text += entry.setup;
        text += '\t';
        text += entry.software;
        text += '\t';
        text += entry.installedAs;
        text += '\t';
        text += kindKey(entry.kind);
        text += '\t';
        text += fromKey(entry.from);
        text += '\t';
        text += entry.switches;
        text += "\r\n";
    }
    return text;
}

Kit parseKit(std::string_view text) {
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) {
        text.remove_prefix(byteOrderMark.size());
    }
    Kit kit;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string decoded;
        if (!isUtf8(line)) {
            decoded = windows1252ToUtf8(line);
            line = decoded;
            kit.windows1252Lines.push_back(number);
        }
        // Pieces appended one by one: g++ 12 warns wrongly about "text" + std::string.
        const auto problem = [&kit, number](std::initializer_list<std::string_view> why) {
            std::string text = "line ";
            text += std::to_string(number);
            text += ": ";
            for (const std::string_view piece : why) {
                text += piece;
            }
            kit.problems.push_back(std::move(text));
        };
        const std::string_view setup = takeField(line);
        const std::string_view software = takeField(line);
        const std::string_view installedAs = takeField(line);
        const std::string_view kindText = takeField(line);
        const std::string_view fromText = takeField(line);
        const std::string_view switches = takeField(line, true);
        const std::optional<InstallerKind> kind = kindOfKey(kindText);
        const std::optional<SwitchesFrom> from = fromOfKey(fromText);
        if (setup.empty()) {
            problem({"no file name"});
        } else if (!kind) {
            problem({"unknown kind \"", kindText, "\""});
        } else if (!from) {
            problem({"\"", fromText, "\" is not recognised, administrator or edited"});
        } else if (kit.find(setup)) {
            problem({setup, " is listed twice"});
        } else {
            kit.entries.push_back({std::string(setup), std::string(software), *kind, *from,
                                   std::string(switches), std::string(installedAs)});
        }
    }
    return kit;
}

} // namespace torvane::install_all
