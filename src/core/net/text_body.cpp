#include "net/text_body.h"

#include "net/errors.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace torvane {

namespace {

QStringDecoder decoderFor(const QString& contentType) {
    static const QRegularExpression charsetPattern(
        QStringLiteral(R"(;\s*charset\s*=\s*"?([^";\s]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charsetPattern.match(contentType);
    if (match.hasMatch()) {
        QStringDecoder named(match.captured(1).toLatin1().constData());
        if (named.isValid()) {
            return named;
        }
    }
    return QStringDecoder(QStringDecoder::Utf8);
}

} // namespace

QString decodeTextBody(const QByteArray& body, const QString& contentType, const QUrl& url) {
    QStringDecoder decoder = decoderFor(contentType);
    QString text = decoder.decode(body);
    if (decoder.hasError()) {
        throw FormatError(QStringLiteral("The answer of %1 is not valid %2 text")
                              .arg(url.toDisplayString(), QString::fromLatin1(decoder.name())));
    }
    if (text.contains(QChar(u'\0'))) {
        throw FormatError(
            QStringLiteral("The answer of %1 is binary data, not text").arg(url.toDisplayString()));
    }
    return text;
}

} // namespace torvane
