#pragma once

#include "setup_rule/setup_rank.h"
#include "text/language.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace torvane {

// The processor Windows runs on where Torvane runs (QSysInfo::currentCpuArchitecture(), which an
// emulated build reads as the PC's own): x64 where it is neither x86 nor ARM.
setup_rule::Architecture thisPcArchitecture();

// "x64", "x86" or "arm64", as --arch takes them; absent for another text.
std::optional<setup_rule::Architecture> architectureOfOption(QStringView text);
QString architectureOptionName(setup_rule::Architecture architecture);

// The PC the setups are chosen for: `architecture`, and the language Torvane speaks there.
setup_rule::Pc pcOf(setup_rule::Architecture architecture, Language language);

// The entries of an index, to tell a file about another one from a setup: a file named as another
// entry with an extension more (Setup_Foo_2.0_x64.exe.sha256, .sig, .asc) is that file's checksum
// or signature, never a setup, though its name reads as one.
class IndexEntryNames {
public:
    // `entries` must outlive it.
    explicit IndexEntryNames(const QStringList& entries);

    bool isAboutAnother(QStringView entry) const;

private:
    QSet<QStringView> m_names;
};

// One setup of a software, as ranked among the others.
struct RankedSetup {
    QString fileName;
    setup_rule::SetupFacts facts;
};

// The facts of `entry` (a crawl entry) as a versioned setup of `name`; absent when it is not one.
std::optional<setup_rule::SetupFacts> setupFactsOf(QStringView entry, const QString& name);

// The versioned setups of `name` among `entries`, best first (setup_rule::ranksAbove()).
std::vector<RankedSetup> rankSetups(const QStringList& entries, const QString& name,
                                    const setup_rule::Pc& pc);

} // namespace torvane
