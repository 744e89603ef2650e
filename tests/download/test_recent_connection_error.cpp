/*
 * Checks the delayed self-reset of RecentConnectionError through its flag and through the exact
 * text it prints. Each test creates the capture before the flag, so the flag is destroyed first
 * and standard output is restored last.
 */
#include "download/recent_connection_error.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace torvane;

namespace {

// Sends the process's standard output to a temporary file while it lives.
class StdoutCapture {
public:
    StdoutCapture() {
        m_file.open();
        // Text buffered earlier must leave before the switch, or it would land in the capture
        // file.
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    QByteArray text() {
        std::fflush(stdout);
        // Opened a second time by name, because m_file's descriptor shares its offset with
        // standard output and reading through it would move the place of the next write.
        QFile written(m_file.fileName());
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestRecentConnectionError : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resetsItselfAfterOneSecond() {
        StdoutCapture output;
        RecentConnectionError flag;
        QElapsedTimer clock;
        clock.start();
        flag.setError(true);
        QTest::qWait(700);
        QVERIFY(flag.error());
        QCOMPARE(output.text(), QByteArray());

        QTRY_VERIFY_WITH_TIMEOUT(!flag.error(), 3000);
        QVERIFY(clock.elapsed() < 1500);
        QCOMPARE(output.text(), QByteArray("error is resetted after delay\n"));
    }

    void settingItAgainKeepsTheFirstDeadline() {
        StdoutCapture output;
        RecentConnectionError flag;
        QElapsedTimer clock;
        clock.start();
        flag.setError(true);
        QTest::qWait(600);
        flag.setError(true);

        QTRY_VERIFY_WITH_TIMEOUT(!flag.error(), 3000);
        // A deadline restarted by the second call would fall at about 600 + 1000 = 1600 ms, past
        // this limit.
        QVERIFY(clock.elapsed() < 1500);
        QCOMPARE(output.text(), QByteArray("error is resetted after delay\n"));
    }

    void clearingCancelsThePendingReset() {
        StdoutCapture output;
        RecentConnectionError flag;
        flag.setError(false);
        QCOMPARE(output.text(), QByteArray());

        flag.setError(true);
        flag.setError(false);
        QVERIFY(!flag.error());
        QCOMPARE(output.text(), QByteArray("error reset is cancelled\n"));

        // Waits past the one-second deadline, so a reset still pending would have printed its
        // line.
        QTest::qWait(1300);
        flag.setError(false);
        QCOMPARE(output.text(), QByteArray("error reset is cancelled\n"));
    }
};

QTEST_GUILESS_MAIN(TestRecentConnectionError)
#include "test_recent_connection_error.moc"
