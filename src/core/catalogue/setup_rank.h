#pragma once

#include "setup_rule/setup_rank.h"
#include "text/language.h"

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

// One setup of a software, as ranked among the others.
struct RankedSetup {
    QString fileName;
    setup_rule::SetupFacts facts;
};

// The facts of `entry` (a crawl entry) as a versioned setup of `name`; absent when it is not one.
std::optional<setup_rule::SetupFacts> setupFactsOf(QStringView entry, const QString& name);

// The versioned setups of `name` among `entries` (in crawl order), best first (stable: the first
// in crawl order among equals).
std::vector<RankedSetup> rankSetups(const QStringList& entries, const QString& name,
                                    const setup_rule::Pc& pc);

} // namespace torvane
