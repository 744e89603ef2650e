#include "catalogue/software_matcher.h"

#include "catalogue/downloadables.h"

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

SoftwareMatcher::SoftwareMatcher(const Downloadables& downloadables, const QStringList& names) {
    const QSet<QString> wanted(names.begin(), names.end());
    if (wanted.isEmpty()) {
        return;
    }
    static constexpr QStringView setupPrefix = u"Setup_";
    // One buffer for every family's latest name: it is copied only when it matches.
    QString latest;
    for (const Downloadables::Entry& entry : downloadables.entries()) {
        latest.resize(0);
        entry.info.appendLastVersionName(latest);
        const QStringView text(latest);
        if (const auto found = wanted.constFind(borrowed(text)); found != wanted.constEnd()) {
            m_latestNames.insert(*found);
        }
        const bool prefixed = text.startsWith(setupPrefix);
        for (qsizetype p = 0; p < text.size(); ++p) {
            if (!versionStartsAt(text, p)) {
                continue;
            }
            offer(wanted, text.first(p), latest);
            if (prefixed && p >= setupPrefix.size()) {
                offer(wanted, text.sliced(setupPrefix.size(), p - setupPrefix.size()), latest);
            }
        }
    }
}

void SoftwareMatcher::offer(const QSet<QString>& wanted, QStringView candidate,
                            const QString& latest) {
    const auto found = wanted.constFind(borrowed(candidate));
    if (found == wanted.constEnd()) {
        return;
    }
    QString& longest = m_longestLatest[*found];
    if (longest.isNull() || latest.size() > longest.size()) {
        // A copy of its own: the buffer is written over for the next family.
        longest = QString(latest.constData(), latest.size());
    }
}

std::optional<QString> SoftwareMatcher::versionedMatch(const QString& name) const {
    const auto found = m_longestLatest.constFind(name);
    if (found == m_longestLatest.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QString> SoftwareMatcher::exactMatch(const QString& name) const {
    if (!m_latestNames.contains(name)) {
        return std::nullopt;
    }
    return name;
}

} // namespace torvane
