#include "catalogue/software_matcher.h"

#include "catalogue/downloadables.h"
#include "catalogue/setup_rank.h"
#include "setup_rule/case_folding.h"
#include "setup_rule/setup_software.h"

#include <QVarLengthArray>

namespace torvane {

namespace {

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray folded(const QString& name) {
    return QByteArray::fromStdString(setup_rule::foldCase(viewOf(name.toUtf8())));
}

// A byte array over `text` without copying it, for looking up a QByteArray key; it must not
// outlive `text`.
QByteArray borrowed(std::string_view text) {
    return QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
}

// A string over `text`'s characters without copying them, for looking up a QString key; it must
// not outlive `text`.
QString borrowed(QStringView text) {
    return QString::fromRawData(text.data(), text.size());
}

} // namespace

SoftwareMatcher::SoftwareMatcher(const QStringList& entries, const Downloadables& downloadables,
                                 const QStringList& names, const setup_rule::Pc& pc) {
    const QSet<QString> wanted(names.begin(), names.end());
    if (wanted.isEmpty()) {
        return;
    }
    QSet<QByteArray> wantedFolded;
    for (const QString& name : wanted) {
        wantedFolded.insert(folded(name));
    }
    const IndexEntryNames entryNames(entries);
    using setup_rule::foldedSetupPrefix;
    struct Match {
        std::string_view name;
        std::size_t versionStart;
        bool prefixed;
    };
    for (const QString& entry : entries) {
        const QByteArray utf8 = entry.toUtf8();
        const std::string text = setup_rule::foldCase(viewOf(utf8));
        const std::string_view view(text);
        const bool prefixed = view.starts_with(foldedSetupPrefix);
        QVarLengthArray<Match, 4> matches;
        setup_rule::forEachVersionStart(view, [&](std::size_t underscore, std::size_t start) {
            if (wantedFolded.contains(borrowed(view.substr(0, underscore)))) {
                matches.append({view.substr(0, underscore), start, false});
            }
            if (prefixed && underscore >= foldedSetupPrefix.size()) {
                const std::string_view name =
                    view.substr(foldedSetupPrefix.size(), underscore - foldedSetupPrefix.size());
                if (wantedFolded.contains(borrowed(name))) {
                    matches.append({name, start, true});
                }
            }
        });
        // Read only for the few entries that stand for a software asked about.
        if (matches.isEmpty() || !joinsAFamily(entry) || entryNames.isAboutAnother(entry)) {
            continue;
        }
        const std::size_t length = setup_rule::characterCount(viewOf(utf8));
        for (const Match& match : matches) {
            setup_rule::SetupFacts facts =
                setup_rule::readSetupFacts(view, match.versionStart, match.prefixed, length);
            const auto chosen = m_chosen.find(borrowed(match.name));
            if (chosen == m_chosen.end()) {
                m_chosen.insert(QByteArray(match.name.data(), qsizetype(match.name.size())),
                                {entry, utf8, std::move(facts)});
            } else if (setup_rule::ranksAbove(facts, viewOf(utf8), chosen->facts,
                                              viewOf(chosen->utf8), pc)) {
                *chosen = {entry, utf8, std::move(facts)};
            }
        }
    }
    // Exact names are the families' latest files, as the families give them.
    QString latest;
    for (const Downloadables::Entry& family : downloadables.entries()) {
        latest.resize(0);
        family.info.appendLastVersionName(latest);
        if (const auto found = wanted.constFind(borrowed(QStringView(latest)));
            found != wanted.constEnd()) {
            m_latestNames.insert(*found);
        }
    }
}

std::optional<QString> SoftwareMatcher::versionedMatch(const QString& name) const {
    const auto found = m_chosen.constFind(folded(name));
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
