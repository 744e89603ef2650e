#include "catalogue/switches_file.h"

#include "catalogue/software.h"

#include <QHash>
#include <QRegularExpression>

namespace torvane {

namespace {

// "_" then digits and a dot, as the catalogue reads a version after a software's name.
bool versionFollows(QStringView rest) {
    if (rest.size() < 3 || rest[0] != u'_' || rest[1] < u'0' || rest[1] > u'9') {
        return false;
    }
    for (qsizetype i = 1; i < rest.size(); ++i) {
        if (rest[i] == u'.') {
            return true;
        }
        if (rest[i] < u'0' || rest[i] > u'9') {
            return false;
        }
    }
    return false;
}

bool isSetupOf(const QString& fileName, const QString& name) {
    for (const QString& start : {QStringLiteral("Setup_") + name, name}) {
        if (fileName.startsWith(start, Qt::CaseInsensitive) &&
            versionFollows(QStringView(fileName).sliced(start.size()))) {
            return true;
        }
    }
    return false;
}

// The cells of a line: split at each ";" outside a quoted cell.
QStringList cellsOf(QStringView line) {
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"' && quoted && i + 1 < line.size() && line[i + 1] == u'"') {
            // A quote inside a quoted cell, kept doubled for unquoted().
            cell += QStringLiteral("\"\"");
            ++i;
            continue;
        }
        if (c == u'"' && (quoted || cell.trimmed().isEmpty())) {
            quoted = !quoted;
        } else if (c == u';' && !quoted) {
            cells << cell;
            cell.clear();
            continue;
        }
        cell += c;
    }
    cells << cell;
    return cells;
}

// A cell quoted as a spreadsheet quotes it, unquoted; any other cell as it is.
QString unquoted(const QString& cell) {
    if (cell.size() < 2 || !cell.startsWith(u'"') || !cell.endsWith(u'"')) {
        return cell;
    }
    QString text;
    for (qsizetype i = 1; i + 1 < cell.size(); ++i) {
        if (cell[i] == u'"') {
            if (i + 2 >= cell.size() || cell[i + 1] != u'"') {
                return cell;
            }
            ++i;
        }
        text += cell[i];
    }
    return text;
}

} // namespace

SwitchesFile readSwitchesFile(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    SwitchesFile file;
    QHash<QString, qsizetype> lineOfName;
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    // Line 1 is the header.
    for (qsizetype number = 2; number <= lines.size(); ++number) {
        const QString line = lines[number - 1].trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const QStringList cells = cellsOf(line);
        const QString problem = QStringLiteral("line %1: ").arg(number);
        if (cells.size() != 2 && cells.size() != 3) {
            file.problems << problem + QStringLiteral("%1 cells, not 2 or 3 (Software;Switches;"
                                                      "Installed as)")
                                           .arg(cells.size());
            continue;
        }
        const QString name = Software::getSoftwareNameFromRaw(unquoted(cells[0].trimmed()));
        if (name.isEmpty()) {
            file.problems << problem + QStringLiteral("no software name");
            continue;
        }
        if (const qsizetype first = lineOfName.value(name.toCaseFolded())) {
            file.problems << problem + QStringLiteral("%1 already has its switches on line %2")
                                           .arg(name)
                                           .arg(first);
            continue;
        }
        lineOfName.insert(name.toCaseFolded(), number);
        file.switches.append({name, unquoted(cells[1].trimmed())});
        file.installedAs.append(cells.size() == 3 ? unquoted(cells[2].trimmed()) : QString());
        file.lines.append(number);
    }
    return file;
}

qsizetype SwitchesFile::lineFor(const QString& fileName) const {
    qsizetype best = -1;
    for (qsizetype i = 0; i < switches.size(); ++i) {
        const QString& name = switches[i].first;
        if ((fileName.compare(name, Qt::CaseInsensitive) == 0 || isSetupOf(fileName, name)) &&
            (best < 0 || name.size() > switches[best].first.size())) {
            best = i;
        }
    }
    return best;
}

std::optional<QString> SwitchesFile::switchesFor(const QString& fileName) const {
    const qsizetype line = lineFor(fileName);
    return line < 0 ? std::nullopt : std::optional(switches[line].second);
}

QString SwitchesFile::installedAsFor(const QString& fileName) const {
    const qsizetype line = lineFor(fileName);
    return line < 0 ? QString() : installedAs[line];
}

QStringList SwitchesFile::namesNotIn(const QStringList& softwareNames) const {
    QStringList problems;
    for (qsizetype i = 0; i < switches.size(); ++i) {
        if (!softwareNames.contains(switches[i].first, Qt::CaseInsensitive)) {
            problems << QStringLiteral("line %1: %2 names no software of the packs file")
                            .arg(lines[i])
                            .arg(switches[i].first);
        }
    }
    return problems;
}

} // namespace torvane
