#pragma once

#include "setup_rule/setup_rank.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

class Downloadables;

// Finds the setup of software among the files of the index.
//
// A versioned setup of Foo is a file of a family whose name starts with "Foo" or "Setup_Foo",
// followed by "_", an optional "v", digits and a dot, letter case aside (setup_rule), and that is
// not about another file (IndexEntryNames). Among them
// the software's setup is the one setup_rule::ranksAbove() ranks first for the PC, whatever the
// order of the listing: vendors write an architecture, a language or a build after the
// version, so neither a family's latest file nor the longest name is the setup.
// The matcher is built for the names it will be asked about: every entry is read once, the names
// it can stand for (one per "_<digits>." in it) are looked up among those asked about, and only
// what matches is kept. An index holds far more files than a packs file names software, so nothing
// is stored for the others.
class SoftwareMatcher {
public:
    // `entries` in crawl order; `downloadables` their families.
    SoftwareMatcher(const QStringList& entries, const Downloadables& downloadables,
                    const QStringList& names, const setup_rule::Pc& pc);

    // The setup of the highest rank; absent for a name the matcher was not built for.
    std::optional<QString> versionedMatch(const QString& name) const;
    // The latest file name equal to `name`; absent for a name the matcher was not built for.
    std::optional<QString> exactMatch(const QString& name) const;

private:
    struct Choice {
        QString fileName;
        // Its UTF-8, which tells setups the rule ranks alike apart.
        QByteArray utf8;
        setup_rule::SetupFacts facts;
    };

    // By the case-folded names.
    QHash<QByteArray, Choice> m_chosen;
    QSet<QString> m_latestNames;
};

} // namespace torvane
