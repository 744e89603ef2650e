#include "net/http_date.h"

#include <QRegularExpression>
#include <QStringList>

namespace torvane {

namespace {

const QString months = QStringLiteral("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)");
const QString time = QStringLiteral("(\\d\\d):(\\d\\d):(\\d\\d)");

int monthNumber(QStringView name) {
    static const QStringList names =
        QStringLiteral("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec").split(u' ');
    return static_cast<int>(names.indexOf(name)) + 1;
}

std::optional<QDateTime> dateTime(int year, QStringView month, QStringView day,
                                  const QRegularExpressionMatch& match, int timeGroup) {
    const QDate date(year, monthNumber(month), day.trimmed().toInt());
    const QTime clock(match.capturedView(timeGroup).toInt(),
                      match.capturedView(timeGroup + 1).toInt(),
                      match.capturedView(timeGroup + 2).toInt());
    if (!date.isValid() || !clock.isValid()) {
        return std::nullopt;
    }
    return QDateTime(date, clock, Qt::UTC);
}

} // namespace

std::optional<QDateTime> parseHttpDate(QByteArrayView text) {
    // Each form exactly as written, case included; \z, since $ also matches before a final line
    // feed.
    static const QRegularExpression imfFixdate(
        QStringLiteral("^(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun), (\\d\\d) %1 (\\d{4}) %2 GMT\\z")
            .arg(months, time));
    static const QRegularExpression rfc850(
        QStringLiteral("^(?:Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), "
                       "(\\d\\d)-%1-(\\d\\d) %2 GMT\\z")
            .arg(months, time));
    static const QRegularExpression asctime(
        QStringLiteral("^(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun) %1 ([ \\d]\\d) %2 (\\d{4})\\z")
            .arg(months, time));

    const QString date = QString::fromLatin1(text);
    if (const QRegularExpressionMatch m = imfFixdate.match(date); m.hasMatch()) {
        return dateTime(m.capturedView(3).toInt(), m.capturedView(2), m.capturedView(1), m, 4);
    }
    if (const QRegularExpressionMatch m = rfc850.match(date); m.hasMatch()) {
        // A two-digit year more than 50 years ahead is of the past century.
        const int thisYear = QDateTime::currentDateTimeUtc().date().year();
        int year = thisYear / 100 * 100 + m.capturedView(3).toInt();
        if (year > thisYear + 50) {
            year -= 100;
        }
        return dateTime(year, m.capturedView(2), m.capturedView(1), m, 4);
    }
    if (const QRegularExpressionMatch m = asctime.match(date); m.hasMatch()) {
        return dateTime(m.capturedView(6).toInt(), m.capturedView(1), m.capturedView(2), m, 3);
    }
    return std::nullopt;
}

} // namespace torvane
