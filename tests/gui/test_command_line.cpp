#include "language_rows.h"

#include <QProcess>
#include <QProcessEnvironment>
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

    // Its help and its refusals come in the user's language.
    void inFrench_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << "  -h, --help        Affiche cette aide.\n"
                              << "";
        QTest::newRow("argument") << QStringList{"files"} << 2 << ""
                                  << "torvane: argument inattendu 'files'\nEssayez 'torvane "
                                     "--help'.\n";
        QTest::newRow("not an http address")
            << QStringList{"--index-link", "ftp://files.example/"} << 2 << ""
            << "torvane: 'ftp://files.example/' n'est pas une adresse http:// ou https://\n";
        QTest::newRow("not a key") << QStringList{"--index-key", "RWQ="} << 2 << ""
                                   << "torvane: --index-key n'est pas une clé publique minisign";
        QTest::newRow("--ca-file missing")
            << QStringList{"--ca-file", "/nonexistent/company.pem"} << 2 << ""
            << "torvane: --ca-file /nonexistent/company.pem ne peut pas être lu : ";
    }

    void inFrench() {
        QFETCH(QStringList, arguments);
        SKIP_LANGUAGE_ROW_ON_WINDOWS(true);
        QProcess torvane;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("LANGUAGE"), QString());
        torvane.setProcessEnvironment(environment);
        torvane.start(QStringLiteral(TORVANE_GUI), arguments);
        QVERIFY(torvane.waitForFinished(30'000));
        QTEST(torvane.exitCode(), "exitCode");
        const QString printed = QString::fromUtf8(torvane.readAllStandardOutput());
        const QString complained = QString::fromUtf8(torvane.readAllStandardError());
        QFETCH(QString, out);
        QFETCH(QString, err);
        QVERIFY2(printed.contains(out) && complained.contains(err),
                 qPrintable(printed + complained));
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
