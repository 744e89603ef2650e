#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace torvane {

// The administrator's switches ("Resources/switches.csv", optional): a header "Software;Switches"
// and one line per software, read with the packs file's rules (";" separated, cells trimmed, the
// software's name as the packs file writes it, modifiers aside). An empty cell means "start it
// interactively".
struct SwitchesFile {
    // Software names and their switches, in file order.
    QList<std::pair<QString, QString>> switches;
    // "line N: why" for each line left out: one that is not two cells, or names no software, or
    // a software already named.
    QStringList problems;

    // The switches of the setup stored as `fileName`: those of the software whose setup it is
    // (a name "Setup_Name_" or "Name_" followed by a version, as the catalogue matches them, or
    // the name itself, as a software written "Name [unversioned]" is stored); the longest name
    // wins. Absent when none.
    std::optional<QString> switchesFor(const QString& fileName) const;
};

SwitchesFile readSwitchesFile(const QString& text);

} // namespace torvane
