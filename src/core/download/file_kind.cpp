#include "download/file_kind.h"

#include "text/localized_texts.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace torvane {

namespace {

// Built when asked for: the texts are constants of another file, which may not be made yet while
// this file's constants are.
FileKind::Mismatch webPage() {
    return {texts::aWebPage.english, texts::aWebPage.french};
}

// The first bytes of every file of a kind, by the kind's usual suffix.
QByteArray signatureOf(const QString& suffix) {
    static const std::array<std::pair<QString, QByteArray>, 4> signatures{{
        {QStringLiteral("exe"), QByteArray("MZ")},
        {QStringLiteral("dll"), QByteArray("MZ")},
        {QStringLiteral("msi"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")},
        {QStringLiteral("zip"), QByteArray("PK")},
    }};
    for (const auto& [kind, signature] : signatures) {
        if (suffix == kind) {
            return signature;
        }
    }
    return {};
}

// Whether these first bytes begin an HTML document: a tag, after an optional byte order mark and
// blanks.
bool beginsAPage(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    const QByteArrayView text = bytes.trimmed();
    return text.startsWith('<');
}

} // namespace

FileKind::FileKind(const QString& fileName)
    : m_suffix(QFileInfo(fileName).suffix().toLower())
    , m_signature(signatureOf(m_suffix))
    , m_isPage(m_suffix == u"htm" || m_suffix == u"html" || m_suffix == u"xhtml") {}

std::optional<FileKind::Mismatch> FileKind::mismatchOfType(QByteArrayView contentType) const {
    if (!m_signature.isEmpty() || m_isPage) {
        return std::nullopt;
    }
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArrayView mediaType =
        (semicolon < 0 ? contentType : contentType.first(semicolon)).trimmed();
    if (mediaType.compare("text/html", Qt::CaseInsensitive) == 0) {
        return webPage();
    }
    return std::nullopt;
}

std::optional<FileKind::Mismatch> FileKind::mismatchOfStart(QByteArrayView firstBytes) const {
    if (m_signature.isEmpty() || firstBytes.startsWith(m_signature)) {
        return std::nullopt;
    }
    if (beginsAPage(firstBytes)) {
        return webPage();
    }
    return Mismatch{texts::fileNotBeginningAsItsKind.english.arg(m_suffix),
                    texts::fileNotBeginningAsItsKind.french.arg(m_suffix)};
}

} // namespace torvane
