#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace torvane {

// The processor a setup is built for, as vendors write it in their file names, in the order a
// 64-bit x86 PC prefers them: its own, a setup that names none, 32-bit x86 (which it runs too),
// then ARM (which it cannot run).
enum class Architecture { X64, Unnamed, X86, Arm };

// The architecture named in `text`: the first of x64, amd64, win64, x86_64, x86-64, 64-bit, 64bit,
// x86, win32, i386, i686, 32-bit, 32bit, arm64, aarch64 or arm found as a word of its own (no
// letter right before or after it), in any case.
Architecture architectureNamedIn(QStringView text);

// How well one file of the index stands for a software's setup. The name is read from
// `versionStart`, right after "Setup_" + name + "_" (or name + "_"): the longest run of digits and
// dots there, trailing dots dropped, is the version; the architecture is read from what follows it.
class SetupRank {
public:
    SetupRank(QStringView fileName, qsizetype versionStart, bool prefixed);

    // True when this file is the better setup: a "Setup_" name first, then the greater version (an
    // unreadable one below every other), the preferred architecture, the longer name.
    bool isAbove(const SetupRank& other) const;

private:
    bool m_prefixed;
    // Absent when the version cannot be read.
    std::optional<std::vector<std::int64_t>> m_version;
    Architecture m_architecture;
    qsizetype m_length;
};

} // namespace torvane
