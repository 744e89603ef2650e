/*
 * Checks the text a log record is turned into, and which records reach a listener subscribed on
 * the root logger. Format tests build a LogRecord by hand with a fixed time; the others log
 * through named loggers and the root, and collect what arrives. The root logger is shared by the
 * tests, so each one that uses it sets the threshold it needs and unsubscribes its listener before
 * returning from a full run.
 */
#include "logging/log_line.h"
#include "logging/log_sink.h"
#include "logging/logger.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

using namespace torvane;
using namespace std::chrono;

class TestLogging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The expected lines hold UTC times, so the zone is fixed before any test formats one;
        // tzset() makes the C library reread TZ.
        qputenv("TZ", "UTC");
        tzset();
    }

    void lineFormat_data() {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("line");
        // 2024-03-05 14:03:07 UTC
        const qint64 base = 1709647387LL * 1'000'000;
        // The fraction has six digits when there is a part below the millisecond, and three
        // otherwise: 123456 gives .123456, 123000 gives .123.
        QTest::newRow("microseconds")
            << base + 123456 << "[FINE] [2024-03-05 14:03:07.123456]: Parsing...";
        QTest::newRow("whole milliseconds")
            << base + 123000 << "[FINE] [2024-03-05 14:03:07.123]: Parsing...";
        QTest::newRow("zero") << base << "[FINE] [2024-03-05 14:03:07.000]: Parsing...";
        QTest::newRow("one microsecond")
            << base + 1 << "[FINE] [2024-03-05 14:03:07.000001]: Parsing...";
    }

    void lineFormat() {
        QFETCH(qint64, micros);
        QFETCH(QString, line);
        const LogRecord record{LogLevel::fine, QStringLiteral("Parsing..."),
                               QStringLiteral("Torvane"),
                               system_clock::time_point(microseconds(micros))};
        QCOMPARE(formatLogLine(record), line);
    }

    void everyRecordReachesListenersInCallOrder() {
        Logger& root = Logger::root();
        root.setThreshold(LogLevel::all);
        QStringList lines;
        const int handle = root.subscribe([&](const LogRecord& r) { lines << formatLogLine(r); });

        const Logger torvane(QStringLiteral("Torvane"));
        torvane.finest(QStringLiteral("a"));
        torvane.fine(QStringLiteral("b"));
        root.info(QStringLiteral("c"));
        torvane.warning(QStringLiteral("two\nlines"));
        torvane.severe(QStringLiteral("e"));
        // The listener holds a reference to the local list, so it must be gone before the list is
        // destroyed.
        root.unsubscribe(handle);
        torvane.severe(QStringLiteral("not seen"));

        // A wrong count ends the test here, before the loop indexes the five expected entries.
        QCOMPARE(lines.size(), 5);
        const QStringList expected{QStringLiteral("[FINEST] "), QStringLiteral("[FINE] "),
                                   QStringLiteral("[INFO] "), QStringLiteral("[WARNING] "),
                                   QStringLiteral("[SEVERE] ")};
        const QStringList messages{QStringLiteral("]: a"), QStringLiteral("]: b"),
                                   QStringLiteral("]: c"), QStringLiteral("]: two\nlines"),
                                   QStringLiteral("]: e")};
        for (int i = 0; i < lines.size(); ++i) {
            // The time between level and message is the moment of the call, so only the two ends
            // are compared.
            QVERIFY2(lines[i].startsWith(expected[i]), qPrintable(lines[i]));
            QVERIFY2(lines[i].endsWith(messages[i]), qPrintable(lines[i]));
            QVERIFY(!lines[i].contains(QStringLiteral("Torvane")));
        }
    }

    void thresholdFiltersBelowIt() {
        Logger& root = Logger::root();
        int count = 0;
        const int handle = root.subscribe([&](const LogRecord&) { ++count; });
        root.setThreshold(LogLevel::warning);
        Logger(QStringLiteral("Torvane")).fine(QStringLiteral("filtered"));
        Logger(QStringLiteral("Torvane")).warning(QStringLiteral("kept"));
        // Lowering the threshold again lets even finest through: one warning before and one finest
        // after make 2.
        root.setThreshold(LogLevel::all);
        Logger(QStringLiteral("Torvane")).finest(QStringLiteral("kept"));
        root.unsubscribe(handle);
        QCOMPARE(count, 2);
    }
};

QTEST_GUILESS_MAIN(TestLogging)
#include "test_logging.moc"
