/*
 * Tells whether an answer's body was coded for transfer, whether that coding is simply the file's
 * own format, and builds the error for when it is not. The string contentCodingOf() returns is
 * what the other two functions take as `coding`.
 */
#include "net/content_coding.h"

#include "net/errors.h"
#include "text/localized_texts.h"

#include <QStringList>

namespace torvane {

QString contentCodingOf(const HttpResponseHead& head) {
    QStringList codings;
    for (const auto& [name, value] : head.fields) {
        if (name.compare("Content-Encoding", Qt::CaseInsensitive) != 0) {
            continue;
        }
        // Repeated fields and comma lists are flattened in order: "gzip, identity" followed by
        // "br" gives "gzip, br".
        for (const QByteArray& coding : value.split(',')) {
            const QByteArray token = coding.trimmed();
            if (!token.isEmpty() && token.compare("identity", Qt::CaseInsensitive) != 0) {
                codings << QString::fromLatin1(token);
            }
        }
    }
    return codings.join(QStringLiteral(", "));
}

// Compares the whole string, so a joined list such as "br, gzip" matches no format. Case is
// ignored on both sides: "GZIP" fits "Data.TGZ".
bool isFormatOfFile(const QString& coding, const QString& fileName) {
    const QString name = fileName.toLower();
    const QString kind = coding.toLower();
    if (kind == u"gzip" || kind == u"x-gzip") {
        return name.endsWith(QStringLiteral(".gz")) || name.endsWith(QStringLiteral(".tgz"));
    }
    if (kind == u"compress" || kind == u"x-compress") {
        return name.endsWith(QStringLiteral(".z"));
    }
    if (kind == u"br") {
        return name.endsWith(QStringLiteral(".br"));
    }
    if (kind == u"zstd") {
        return name.endsWith(QStringLiteral(".zst"));
    }
    return false;
}

std::exception_ptr codedAnswerError(const QString& coding, const QUrl& url) {
    return std::make_exception_ptr(
        FormatError(texts::serverCompressedFile, coding, url.toDisplayString()));
}

} // namespace torvane
