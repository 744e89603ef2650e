#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

class Downloadables;

// Finds the latest setup of a software among the families of the index.
//
// A versioned setup of Foo is a latest file name that starts with "Foo" or "Setup_Foo", followed
// by "_", digits and a dot. Rather than trying every family against every software, the names
// such a file can stand for are listed once per family (one per "_<digits>." in it), so each
// software is a hash lookup.
class SoftwareMatcher {
public:
    explicit SoftwareMatcher(const Downloadables& downloadables);

    // The longest matching latest file name (the first in index order among equals).
    std::optional<QString> versionedMatch(const QString& name) const;
    // The first latest file name, in index order, equal to `name`.
    std::optional<QString> exactMatch(const QString& name) const;

private:
    void addCandidate(const QString& name, int family);

    QStringList m_latestNames;
    QHash<QString, QList<int>> m_familiesByName;
    QHash<QString, int> m_firstByLatestName;
};

} // namespace torvane
