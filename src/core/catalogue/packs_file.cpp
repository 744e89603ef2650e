#include "catalogue/packs_file.h"

#include "catalogue/software_matcher.h"
#include "net/errors.h"

#include <QRegularExpression>
#include <QSet>

namespace torvane {

namespace {

// Lines end with "\n", "\r\n" or "\r"; a terminator after the last line adds no line.
QStringList splitLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    if (text.isEmpty()) {
        return {};
    }
    QStringList lines = text.split(lineBreak);
    if (text.endsWith(u'\n') || text.endsWith(u'\r')) {
        lines.removeLast();
    }
    return lines;
}

QStringList trimmedCells(const QString& line) {
    QStringList cells = line.split(u';');
    for (QString& cell : cells) {
        cell = cell.trimmed();
    }
    return cells;
}

} // namespace

PacksFile readPacksFile(const QString& text, const Downloadables& downloadables) {
    const QStringList lines = splitLines(text);
    PacksFile file;
    if (lines.isEmpty()) {
        return file;
    }
    QStringList header = trimmedCells(lines.first().trimmed());
    header.removeFirst();
    file.packNames = header;

    struct Row {
        QString name;
        bool unversioned = false;
        QStringList packs;
    };
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(lines.size() - 1));
    QStringList names;
    for (qsizetype lineIndex = 1; lineIndex < lines.size(); ++lineIndex) {
        const QStringList cells = trimmedCells(lines[lineIndex].trimmed());
        const QString& rawName = cells.first();
        QStringList packs;
        for (qsizetype i = 1; i < cells.size(); ++i) {
            if (cells[i].compare(u"x", Qt::CaseInsensitive) != 0) {
                continue;
            }
            const qsizetype column = i - 1;
            if (column >= header.size()) {
                throw RangeError(QStringLiteral("Packs file, line %1: a mark in column %2, but "
                                                "the header names only %3 packs")
                                     .arg(lineIndex + 1)
                                     .arg(i + 1)
                                     .arg(header.size()));
            }
            if (!packs.contains(header[column])) {
                packs.append(header[column]);
            }
        }
        Row row{Software::getSoftwareNameFromRaw(rawName),
                Software::getModifiers(rawName).contains(QStringLiteral("unversioned")),
                std::move(packs)};
        names.append(row.name);
        rows.push_back(std::move(row));
    }

    // Matched once every name is known, so that the index is read once for all of them.
    const SoftwareMatcher matcher(downloadables, names);
    for (Row& row : rows) {
        std::optional<QString> indexPath =
            row.unversioned ? matcher.exactMatch(row.name) : matcher.versionedMatch(row.name);
        file.softwares.push_back(std::make_shared<Software>(
            std::move(row.name), std::move(indexPath), std::move(row.packs)));
    }
    return file;
}

QStringList getPacks(const SoftwareList& softwares) {
    QStringList packs;
    QSet<QString> seen;
    for (const auto& software : softwares) {
        for (const QString& pack : software->packs) {
            if (!seen.contains(pack)) {
                seen.insert(pack);
                packs.append(pack);
            }
        }
    }
    std::sort(packs.begin(), packs.end());
    return packs;
}

QStringList getActivatedPacks(const QStringList& packs, const QList<bool>& packActivations) {
    QStringList activated;
    for (qsizetype i = 0; i < packs.size() && i < packActivations.size(); ++i) {
        if (packActivations[i]) {
            activated.append(packs[i]);
        }
    }
    return activated;
}

} // namespace torvane
