#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace torvane {

// The administrator's switches ("Resources/switches.csv", optional): a header "Software;Switches"
// (";Installed as") and one line per software, ";" separated, cells trimmed, the software's name
// as the packs file writes it (letter case and modifiers aside). A cell may be quoted as a
// spreadsheet quotes it ("..." with "" for a quote, where it may hold a ";"); a cell that is not
// wholly such a quoted text is taken as written, its quotes included. An empty switches cell means
// "start it interactively". The third cell, optional, says what the software is installed as
// (install_all/installed_as.h): a {GUID}, a DisplayName's beginning, "-" to always install it;
// empty, it is found by its setup.
struct SwitchesFile {
    // Software names and their switches, in file order.
    QList<std::pair<QString, QString>> switches;
    // The Installed as cell of each of `switches` (empty when the line has none).
    QStringList installedAs;
    // The line each of `switches` is on.
    QList<qsizetype> lines;
    // "line N: why" for each line left out: one that is not two or three cells, or names no
    // software, or a software already named.
    QStringList problems;

    // The switches of the setup stored as `fileName`: those of the software whose setup it is
    // (a name "Setup_Name_" or "Name_" followed by a version, as the catalogue matches them, or
    // the name itself, as a software written "Name [unversioned]" is stored), letter case aside;
    // the longest name wins. Absent when none.
    std::optional<QString> switchesFor(const QString& fileName) const;
    // The Installed as of the same software; empty when none.
    QString installedAsFor(const QString& fileName) const;
    // "line N: NAME names no software of the packs file" for each line whose software is none of
    // `softwareNames` (letter case aside).
    QStringList namesNotIn(const QStringList& softwareNames) const;

private:
    // The index in `switches` of the software of `fileName`; -1 when none.
    qsizetype lineFor(const QString& fileName) const;
};

SwitchesFile readSwitchesFile(const QString& text);

} // namespace torvane
