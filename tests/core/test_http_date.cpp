#include "net/http_date.h"

#include <QTest>

using namespace torvane;

class TestHttpDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The three forms HTTP dates are written in, exactly as written; anything else is no date.
    void readsHttpDates_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDateTime>("time"); // invalid: no date
        const QDateTime sunday(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
        QTest::newRow("preferred form") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT") << sunday;
        QTest::newRow("obsolete RFC 850 form")
            << QByteArray("Sunday, 06-Nov-94 08:49:37 GMT") << sunday;
        QTest::newRow("obsolete asctime form") << QByteArray("Sun Nov  6 08:49:37 1994") << sunday;
        QTest::newRow("asctime, two-digit day")
            << QByteArray("Tue Dec 15 10:00:01 2026")
            << QDateTime(QDate(2026, 12, 15), QTime(10, 0, 1), Qt::UTC);
        QTest::newRow("last second of a leap day")
            << QByteArray("Thu, 29 Feb 2024 23:59:59 GMT")
            << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC);
        for (const char* text :
             {"", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 UTC",
              "Sun, 06 Nov 1994 08:49:37 +0000", "sun, 06 nov 1994 08:49:37 GMT",
              "Sun, 6 Nov 1994 08:49:37 GMT", "Sun,  06 Nov 1994 08:49:37 GMT",
              " Sun, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMT\n",
              "Sun, 30 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT",
              "Sun, 06 Nov 1994 08:61:37 GMT", "Sun, 06 Nax 1994 08:49:37 GMT",
              "1994-11-06T08:49:37Z", "15/12/2026 10:00", "Sunday, 06-Nov-1994 08:49:37 GMT"}) {
            QTest::newRow(text) << QByteArray(text) << QDateTime();
        }
    }

    void readsHttpDates() {
        QFETCH(QByteArray, text);
        QFETCH(QDateTime, time);
        const std::optional<QDateTime> read = parseHttpDate(text);
        QCOMPARE(read.has_value(), time.isValid());
        if (read) {
            QCOMPARE(*read, time);
            QCOMPARE(read->timeSpec(), Qt::UTC);
        }
    }
};

QTEST_GUILESS_MAIN(TestHttpDate)
#include "test_http_date.moc"
