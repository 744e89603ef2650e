#include "net/text_body.h"

#include "net/errors.h"
#include "text/localized_texts.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace torvane {

namespace {

// The body is all there is: a sequence it cuts short is an error, not one to finish later.
constexpr QStringDecoder::Flags wholeBody = QStringDecoder::Flag::Stateless;

// The charset the Content-Type names, when Qt knows it.
std::optional<QStringDecoder> declaredDecoder(const QString& contentType) {
    static const QRegularExpression charsetPattern(
        QStringLiteral(R"(;\s*charset\s*=\s*"?([^";\s]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charsetPattern.match(contentType);
    if (match.hasMatch()) {
        QStringDecoder named(match.captured(1).toLatin1().constData(), wholeBody);
        if (named.isValid()) {
            return named;
        }
    }
    return std::nullopt;
}

// Windows-1252 is Latin-1 but for 0x80-0x9F; the five bytes it leaves undefined keep their
// Latin-1 meaning. Decoded here, since Qt knows it only when built with ICU.
QString decodeWindows1252(const QByteArray& body) {
    static constexpr std::array<char16_t, 32> high{
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(body.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : body) {
        const auto c = static_cast<unsigned char>(byte);
        *out++ = QChar(c >= 0x80 && c <= 0x9f ? high[c - 0x80] : char16_t(c));
    }
    return text;
}

} // namespace

QString decodeTextBody(const QByteArray& body, const QString& contentType, const QUrl& url) {
    QString text;
    if (std::optional<QStringDecoder> declared = declaredDecoder(contentType)) {
        text = declared->decode(body);
        if (declared->hasError()) {
            throw FormatError(texts::answerIsNotValidText, url.toDisplayString(),
                              QString::fromLatin1(declared->name()));
        }
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, wholeBody);
        text = utf8.decode(body);
        if (utf8.hasError()) {
            text = decodeWindows1252(body);
        }
    }
    if (text.contains(QChar(u'\0'))) {
        throw FormatError(texts::answerIsBinary, url.toDisplayString());
    }
    return text;
}

} // namespace torvane
