#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace torvane {

// What a file's name says its content must be, so that what a network hands over in place of a
// setup (a proxy's or a portal's login page, answered with 200) is not stored under the setup's
// name. Executables and libraries (.exe, .dll) begin with "MZ", Windows Installer packages (.msi)
// with the compound file signature and archives (.zip) with "PK": their first bytes decide,
// whatever the server calls them. A file of another kind that is no page by its name cannot be
// an answer the server calls a web page (text/html). Anything else is taken as served.
class FileKind {
public:
    // What came instead of a file of this kind, in English and in French.
    struct Mismatch {
        QString english;
        QString french;
    };

    explicit FileKind(const QString& fileName);

    // The first bytes of a body that mismatchOfStart() looks at: a signature, and enough to tell
    // a page from other bytes.
    static constexpr qsizetype examinedBytes = 64;

    // Whether the first bytes of a body tell if it can be a file of this kind.
    bool hasSignature() const { return !m_signature.isEmpty(); }

    // What came instead of the file ("a web page"), when an answer with this Content-Type
    // cannot be one; nothing when it can.
    std::optional<Mismatch> mismatchOfType(QByteArrayView contentType) const;
    // What came instead of the file, when a body whose first bytes are these (examinedBytes of
    // them, or all of a shorter body) cannot be one; nothing when it can.
    std::optional<Mismatch> mismatchOfStart(QByteArrayView firstBytes) const;

private:
    QString m_suffix;
    QByteArray m_signature;
    bool m_isPage = false;
};

} // namespace torvane
