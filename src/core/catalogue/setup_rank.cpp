#include "catalogue/setup_rank.h"

#include "catalogue/version_utilities.h"
#include "net/errors.h"

#include <QString>

#include <array>
#include <utility>

namespace torvane {

namespace {

struct ArchitectureWord {
    QStringView word;
    Architecture architecture;
};

// Longer words before the words they start with, so that x86_64 is not read as x86.
constexpr std::array architectureWords{
    ArchitectureWord{u"x86_64", Architecture::X64},  ArchitectureWord{u"x86-64", Architecture::X64},
    ArchitectureWord{u"x64", Architecture::X64},     ArchitectureWord{u"amd64", Architecture::X64},
    ArchitectureWord{u"win64", Architecture::X64},   ArchitectureWord{u"64-bit", Architecture::X64},
    ArchitectureWord{u"64bit", Architecture::X64},   ArchitectureWord{u"x86", Architecture::X86},
    ArchitectureWord{u"win32", Architecture::X86},   ArchitectureWord{u"i386", Architecture::X86},
    ArchitectureWord{u"i686", Architecture::X86},    ArchitectureWord{u"32-bit", Architecture::X86},
    ArchitectureWord{u"32bit", Architecture::X86},   ArchitectureWord{u"arm64", Architecture::Arm},
    ArchitectureWord{u"aarch64", Architecture::Arm}, ArchitectureWord{u"arm", Architecture::Arm},
};

bool isLetterAt(QStringView text, qsizetype position) {
    return position >= 0 && position < text.size() && text[position].isLetter();
}

bool isVersionCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
}

} // namespace

Architecture architectureNamedIn(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLetterAt(text, i - 1)) {
            continue;
        }
        for (const ArchitectureWord& candidate : architectureWords) {
            const qsizetype end = i + candidate.word.size();
            if (end <= text.size() &&
                text.sliced(i, candidate.word.size())
                        .compare(candidate.word, Qt::CaseInsensitive) == 0 &&
                !isLetterAt(text, end)) {
                return candidate.architecture;
            }
        }
    }
    return Architecture::Unnamed;
}

SetupRank::SetupRank(QStringView fileName, qsizetype versionStart, bool prefixed)
    : m_prefixed(prefixed)
    , m_length(fileName.size()) {
    qsizetype end = versionStart;
    while (end < fileName.size() && isVersionCharacter(fileName[end])) {
        ++end;
    }
    const qsizetype rest = end;
    while (end > versionStart && fileName[end - 1] == u'.') {
        --end;
    }
    try {
        m_version = VersionUtilities::parse(fileName.sliced(versionStart, end - versionStart));
    } catch (const FormatError&) {
        m_version.reset();
    }
    m_architecture = architectureNamedIn(fileName.sliced(rest));
}

bool SetupRank::isAbove(const SetupRank& other) const {
    if (m_prefixed != other.m_prefixed) {
        return m_prefixed;
    }
    if (m_version.has_value() != other.m_version.has_value()) {
        return m_version.has_value();
    }
    if (m_version) {
        if (const int order = VersionUtilities::compareParsed(*m_version, *other.m_version)) {
            return order > 0;
        }
    }
    if (m_architecture != other.m_architecture) {
        return m_architecture < other.m_architecture;
    }
    return m_length > other.m_length;
}

} // namespace torvane
