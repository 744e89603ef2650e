#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

class Downloadables;

// Finds the latest setup of software among the families of the index.
//
// A versioned setup of Foo is a latest file name that starts with "Foo" or "Setup_Foo", followed
// by "_", digits and a dot. The matcher is built for the names it will be asked about: every
// family's latest file name is read once, the names it can stand for (one per "_<digits>." in it)
// are looked up among those asked about, and only what matches is kept. An index holds far more
// families than a packs file names software, so nothing is stored for the others.
class SoftwareMatcher {
public:
    SoftwareMatcher(const Downloadables& downloadables, const QStringList& names);

    // The longest matching latest file name (the first in index order among equals); absent for
    // a name the matcher was not built for.
    std::optional<QString> versionedMatch(const QString& name) const;
    // The latest file name equal to `name`; absent for a name the matcher was not built for.
    std::optional<QString> exactMatch(const QString& name) const;

private:
    void offer(const QSet<QString>& wanted, QStringView candidate, const QString& latest);

    QHash<QString, QString> m_longestLatest;
    QSet<QString> m_latestNames;
};

} // namespace torvane
