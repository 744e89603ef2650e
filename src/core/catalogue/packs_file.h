#pragma once

#include "catalogue/software.h"
#include "setup_rule/setup_rank.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace torvane {

class Downloadables;

using SoftwareList = std::vector<std::shared_ptr<Software>>;

// The packs file: a header "title;pack;pack;..." and one line per software with an "x" in the
// cells of its packs.
struct PacksFile {
    // The header's pack names; absent when the file has no line at all.
    std::optional<QStringList> packNames;
    // One record per software line, in file order, matched to its latest setup.
    SoftwareList softwares;
};

// Far above any company's packs file (tens to hundreds of software, a few packs), and low enough
// that what a file can cost stays a small multiple of its size whatever its shape.
inline constexpr qsizetype maxPacksFileSoftwares = 10'000;
inline constexpr qsizetype maxPacksFileColumns = 1'000;

// Reads the packs file's text and matches its software to the files of the index (`entries` in
// crawl order, `downloadables` their families), choosing each software's setup for `pc`. Throws
// RangeError for a mark in a column the header does not name, and for a file with more software
// lines or pack columns than the bounds above.
PacksFile readPacksFile(const QString& text, const QStringList& entries,
                        const Downloadables& downloadables, const setup_rule::Pc& pc = {});

// Every pack that some software belongs to, each once, sorted by character codes.
QStringList getPacks(const SoftwareList& softwares);

// The packs whose activation flag (same position) is on, in `packs` order.
QStringList getActivatedPacks(const QStringList& packs, const QList<bool>& packActivations);

} // namespace torvane
