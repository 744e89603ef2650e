#include "catalogue/software_matcher.h"

#include "catalogue/downloadables.h"

namespace torvane {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// True when `text` holds "_", one or more digits and "." at `position`.
bool versionStartsAt(const QString& text, qsizetype position) {
    if (text[position] != u'_') {
        return false;
    }
    qsizetype i = position + 1;
    while (i < text.size() && isAsciiDigit(text[i])) {
        ++i;
    }
    return i > position + 1 && i < text.size() && text[i] == u'.';
}

} // namespace

SoftwareMatcher::SoftwareMatcher(const Downloadables& downloadables) {
    static const QString setupPrefix = QStringLiteral("Setup_");
    for (const Downloadables::Entry& entry : downloadables.entries()) {
        const int family = static_cast<int>(m_latestNames.size());
        const QString latest = entry.info.getLastVersionName();
        m_latestNames.append(latest);
        if (!m_firstByLatestName.contains(latest)) {
            m_firstByLatestName.insert(latest, family);
        }
        const bool prefixed = latest.startsWith(setupPrefix);
        for (qsizetype p = 0; p < latest.size(); ++p) {
            if (!versionStartsAt(latest, p)) {
                continue;
            }
            addCandidate(latest.left(p), family);
            if (prefixed && p >= setupPrefix.size()) {
                addCandidate(latest.mid(setupPrefix.size(), p - setupPrefix.size()), family);
            }
        }
    }
}

void SoftwareMatcher::addCandidate(const QString& name, int family) {
    QList<int>& families = m_familiesByName[name];
    if (families.isEmpty() || families.last() != family) {
        families.append(family);
    }
}

std::optional<QString> SoftwareMatcher::versionedMatch(const QString& name) const {
    const auto found = m_familiesByName.constFind(name);
    if (found == m_familiesByName.constEnd()) {
        return std::nullopt;
    }
    const QString* best = nullptr;
    for (const int family : *found) {
        const QString& latest = m_latestNames[family];
        if (!best || latest.size() > best->size()) {
            best = &latest;
        }
    }
    return *best;
}

std::optional<QString> SoftwareMatcher::exactMatch(const QString& name) const {
    const auto found = m_firstByLatestName.constFind(name);
    if (found == m_firstByLatestName.constEnd()) {
        return std::nullopt;
    }
    return m_latestNames[*found];
}

} // namespace torvane
