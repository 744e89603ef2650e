#include "catalogue/software_matcher.h"

#include "catalogue/downloadables.h"

#include <QVarLengthArray>

namespace torvane {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// True when `text` holds "_", one or more digits and "." at `position`.
bool versionStartsAt(QStringView text, qsizetype position) {
    if (text[position] != u'_') {
        return false;
    }
    qsizetype i = position + 1;
    while (i < text.size() && isAsciiDigit(text[i])) {
        ++i;
    }
    return i > position + 1 && i < text.size() && text[i] == u'.';
}

// A string over `text`'s characters without copying them, for looking up a QString key; it must
// not outlive `text`.
QString borrowed(QStringView text) {
    return QString::fromRawData(text.data(), text.size());
}

} // namespace

SoftwareMatcher::SoftwareMatcher(const QStringList& entries, const Downloadables& downloadables,
                                 const QStringList& names) {
    const QSet<QString> wanted(names.begin(), names.end());
    if (wanted.isEmpty()) {
        return;
    }
    static constexpr QStringView setupPrefix = u"Setup_";
    struct Match {
        QStringView name;
        qsizetype versionStart;
        bool prefixed;
    };
    for (const QString& entry : entries) {
        const QStringView text(entry);
        const bool prefixed = text.startsWith(setupPrefix);
        QVarLengthArray<Match, 4> matches;
        for (qsizetype p = 0; p < text.size(); ++p) {
            if (!versionStartsAt(text, p)) {
                continue;
            }
            if (wanted.contains(borrowed(text.first(p)))) {
                matches.append({text.first(p), p + 1, false});
            }
            if (prefixed && p >= setupPrefix.size()) {
                const QStringView name = text.sliced(setupPrefix.size(), p - setupPrefix.size());
                if (wanted.contains(borrowed(name))) {
                    matches.append({name, p + 1, true});
                }
            }
        }
        // Read only for the few entries that stand for a software asked about.
        if (matches.isEmpty() || !joinsAFamily(text)) {
            continue;
        }
        for (const Match& match : matches) {
            const SetupRank rank(text, match.versionStart, match.prefixed);
            const auto chosen = m_chosen.find(borrowed(match.name));
            if (chosen == m_chosen.end()) {
                m_chosen.insert(match.name.toString(), {entry, rank});
            } else if (rank.isAbove(chosen->rank)) {
                *chosen = {entry, rank};
            }
        }
    }
    // Exact names are the families' latest files, as the families give them.
    QString latest;
    for (const Downloadables::Entry& family : downloadables.entries()) {
        latest.resize(0);
        family.info.appendLastVersionName(latest);
        if (const auto found = wanted.constFind(borrowed(latest)); found != wanted.constEnd()) {
            m_latestNames.insert(*found);
        }
    }
}

std::optional<QString> SoftwareMatcher::versionedMatch(const QString& name) const {
    const auto found = m_chosen.constFind(name);
    if (found == m_chosen.constEnd()) {
        return std::nullopt;
    }
    return found->fileName;
}

std::optional<QString> SoftwareMatcher::exactMatch(const QString& name) const {
    if (!m_latestNames.contains(name)) {
        return std::nullopt;
    }
    return name;
}

} // namespace torvane
