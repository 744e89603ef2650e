#include <QProcess>
#include <QTest>

// torvane's options, answered before any window is opened.
class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "torvane 1.2.1\n"
                                 << "";
        QTest::newRow("help") << QStringList{"-h"} << 0 << "  --index-link URL"
                              << "";
        QTest::newRow("not an http address")
            << QStringList{"--index-link", "ftp://files.example/"} << 2 << ""
            << "torvane: 'ftp://files.example/' is not an http:// or https:// address\n";
        QTest::newRow("unknown option") << QStringList{"--links"} << 2 << ""
                                        << "Try 'torvane --help'.";
        QTest::newRow("argument") << QStringList{"files"} << 2 << ""
                                  << "unexpected argument 'files'";
    }

    void options() {
        QFETCH(QStringList, arguments);
        QProcess torvane;
        torvane.start(QStringLiteral(TORVANE_GUI), arguments);
        QVERIFY(torvane.waitForFinished(30'000));
        QTEST(torvane.exitCode(), "exitCode");
        // Windows' console programs end their lines with "\r\n".
        const QString printed = QString::fromUtf8(torvane.readAllStandardOutput())
                                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QString complained = QString::fromUtf8(torvane.readAllStandardError())
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QFETCH(QString, out);
        QFETCH(QString, err);
        QVERIFY2(printed.contains(out) && complained.contains(err),
                 qPrintable(printed + complained));
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
