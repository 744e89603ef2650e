#include "catalogue/packs_file.h"

#include "catalogue/software_matcher.h"
#include "net/errors.h"
#include "text/localized_texts.h"

#include <QHash>
#include <QSet>

namespace torvane {

namespace {

// Calls `take(line, number)` for every line of `text`, numbered from 1, without splitting the
// whole text first. Lines end with "\n", "\r\n" or "\r"; a terminator after the last line adds
// no line.
template <typename Take>
void forEachLine(QStringView text, Take take) {
    qsizetype start = 0;
    qsizetype number = 1;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') {
            ++end;
        }
        take(text.sliced(start, end - start), number++);
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() &&
            text[end + 1] == u'\n') {
            ++end;
        }
        start = end + 1;
    }
}

QStringList trimmedCells(QStringView line) {
    QStringList cells;
    for (const QStringView cell : line.trimmed().split(u';')) {
        cells.append(cell.trimmed().toString());
    }
    return cells;
}

} // namespace

PacksFile readPacksFile(const QString& text, const QStringList& entries,
                        const Downloadables& downloadables, const setup_rule::Pc& pc) {
    PacksFile file;
    QStringList header;

    struct Row {
        QString name;
        bool unversioned = false;
        QStringList packs;
    };
    std::vector<Row> rows;
    QStringList names;
    // For each column, the first one that names the same pack; and the last line that marked
    // each pack.
    std::vector<qsizetype> firstColumnOfPack;
    std::vector<qsizetype> markedOnLine;
    forEachLine(text, [&](QStringView line, qsizetype number) {
        if (number == 1) {
            if (const qsizetype columns = line.count(u';'); columns > maxPacksFileColumns) {
                throw RangeError(texts::packsFileTooManyColumns, QString::number(columns),
                                 QString::number(maxPacksFileColumns));
            }
            header = trimmedCells(line);
            header.removeFirst();
            file.packNames = header;
            QHash<QString, qsizetype> firstColumns;
            for (qsizetype column = 0; column < header.size(); ++column) {
                firstColumnOfPack.push_back(firstColumns.value(header[column], column));
                firstColumns.insert(header[column], firstColumnOfPack.back());
            }
            markedOnLine.assign(header.size(), 0);
            return;
        }
        if (number - 1 > maxPacksFileSoftwares) {
            throw RangeError(texts::packsFileTooManyLines, QString::number(number),
                             QString::number(maxPacksFileSoftwares));
        }
        // Cell by cell, nothing kept but the marks: a line of millions of cells costs no more
        // than its text.
        QString rawName;
        QStringList packs;
        qsizetype i = 0;
        for (const QStringView cell : line.trimmed().tokenize(u';')) {
            if (i++ == 0) {
                rawName = cell.trimmed().toString();
                continue;
            }
            if (cell.trimmed().compare(u"x", Qt::CaseInsensitive) != 0) {
                continue;
            }
            const qsizetype column = i - 2;
            if (column >= header.size()) {
                throw RangeError(texts::packsFileMarkBeyondHeader, QString::number(number),
                                 QString::number(i), QString::number(header.size()));
            }
            // Two columns may name one pack; a software belongs to it once.
            const qsizetype pack = firstColumnOfPack[column];
            if (markedOnLine[pack] != number) {
                markedOnLine[pack] = number;
                packs.append(header[pack]);
            }
        }
        Row row{Software::getSoftwareNameFromRaw(rawName),
                Software::getModifiers(rawName).contains(QStringLiteral("unversioned")),
                std::move(packs)};
        names.append(row.name);
        rows.push_back(std::move(row));
    });

    // Matched once every name is known, so that the index is read once for all of them.
    const SoftwareMatcher matcher(entries, downloadables, names, pc);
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
