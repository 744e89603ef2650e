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
        if (fileName.startsWith(start) &&
            versionFollows(QStringView(fileName).sliced(start.size()))) {
            return true;
        }
    }
    return false;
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
        const QStringList cells = line.split(u';');
        const QString problem = QStringLiteral("line %1: ").arg(number);
        if (cells.size() != 2) {
            file.problems << problem + QStringLiteral("%1 cells, not 2 (Software;Switches)")
                                           .arg(cells.size());
            continue;
        }
        const QString name = Software::getSoftwareNameFromRaw(cells[0].trimmed());
        if (name.isEmpty()) {
            file.problems << problem + QStringLiteral("no software name");
            continue;
        }
        if (const qsizetype first = lineOfName.value(name)) {
            file.problems << problem + QStringLiteral("%1 already has its switches on line %2")
                                           .arg(name)
                                           .arg(first);
            continue;
        }
        lineOfName.insert(name, number);
        file.switches.append({name, cells[1].trimmed()});
    }
    return file;
}

std::optional<QString> SwitchesFile::switchesFor(const QString& fileName) const {
    const std::pair<QString, QString>* best = nullptr;
    for (const auto& entry : switches) {
        if ((fileName == entry.first || isSetupOf(fileName, entry.first)) &&
            (!best || entry.first.size() > best->first.size())) {
            best = &entry;
        }
    }
    return best ? std::optional(best->second) : std::nullopt;
}

} // namespace torvane
