#include "catalogue/setup_rank.h"

#include "catalogue/downloadables.h"
#include "setup_rule/case_folding.h"
#include "setup_rule/setup_software.h"

#include <QSysInfo>

#include <algorithm>

namespace torvane {

using setup_rule::Architecture;

Architecture thisPcArchitecture() {
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu.startsWith(QLatin1String("arm"))) {
        return Architecture::arm;
    }
    return cpu == QLatin1String("i386") ? Architecture::x86 : Architecture::x64;
}

std::optional<Architecture> architectureOfOption(QStringView text) {
    for (const Architecture architecture :
         {Architecture::x64, Architecture::x86, Architecture::arm}) {
        if (text == architectureOptionName(architecture)) {
            return architecture;
        }
    }
    return std::nullopt;
}

QString architectureOptionName(Architecture architecture) {
    switch (architecture) {
    case Architecture::x86:
        return QStringLiteral("x86");
    case Architecture::arm:
        return QStringLiteral("arm64");
    default:
        return QStringLiteral("x64");
    }
}

setup_rule::Pc pcOf(Architecture architecture, Language language) {
    return {architecture, language == Language::French ? setup_rule::Pc::Language::french
                                                       : setup_rule::Pc::Language::english};
}

std::optional<setup_rule::SetupFacts> setupFactsOf(QStringView entry, const QString& name) {
    const QByteArray utf8 = entry.toUtf8();
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const QByteArray nameUtf8 = name.toUtf8();
    return setup_rule::setupOfSoftware(
        setup_rule::foldCase(text),
        setup_rule::foldCase({nameUtf8.constData(), static_cast<std::size_t>(nameUtf8.size())}),
        setup_rule::characterCount(text));
}

IndexEntryNames::IndexEntryNames(const QStringList& entries) {
    m_names.reserve(entries.size());
    for (const QString& entry : entries) {
        m_names.insert(entry);
    }
}

bool IndexEntryNames::isAboutAnother(QStringView entry) const {
    const qsizetype extension = entry.lastIndexOf(u'.');
    return extension > 0 && extension < entry.size() - 1 &&
           m_names.contains(entry.first(extension));
}

std::vector<RankedSetup> rankSetups(const QStringList& entries, const QString& name,
                                    const setup_rule::Pc& pc) {
    const IndexEntryNames names(entries);
    std::vector<RankedSetup> ranked;
    for (const QString& entry : entries) {
        if (std::optional<setup_rule::SetupFacts> facts = setupFactsOf(entry, name);
            facts && joinsAFamily(entry) && !names.isAboutAnother(entry)) {
            ranked.push_back({entry, std::move(*facts)});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [&pc](const RankedSetup& a, const RankedSetup& b) {
        return setup_rule::ranksAbove(a.facts, a.fileName.toStdString(), b.facts,
                                      b.fileName.toStdString(), pc);
    });
    return ranked;
}

} // namespace torvane
