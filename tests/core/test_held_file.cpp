#include "platform/held_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace torvane;

class TestHeldFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A setup is held wherever the file system lets it be stored: a long name, or a folder whose
    // path is past Windows' old limit of 260 characters on a whole path.
    void holdsFilesWhereverTheyCanBeStored_data() {
        QTest::addColumn<QString>("folder"); // under a temporary folder
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << QString() << QStringLiteral("Setup_Foo_1.0.exe");
        QTest::newRow("a name of 200 characters")
            << QString() << QStringLiteral("Setup_%1_1.0.exe").arg(QString(186, u'n'));
        QTest::newRow("a path past 260 characters")
            << QStringLiteral("%1/%1").arg(QString(120, u'f'))
            << QStringLiteral("Setup_Foo_1.0.exe");
    }

    void holdsFilesWhereverTheyCanBeStored() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir temporary;
        const QString dir = temporary.filePath(folder);
        QVERIFY(QDir().mkpath(dir));
        const QString path = QDir(dir).filePath(name);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        file.write("MZ");
        file.close();

        HeldFile held;
        QVERIFY2(held.open(path), qPrintable(held.errorString()));
#ifdef Q_OS_WIN
        // Held: nobody writes it meanwhile.
        QFile writer(path);
        QVERIFY(!writer.open(QIODevice::WriteOnly | QIODevice::Append));
#endif
        held.close();
        QVERIFY(QFile::remove(path));
    }

    void missingFileSaysWhy() {
        QTemporaryDir temporary;
        HeldFile held;
        QVERIFY(!held.open(temporary.filePath(QStringLiteral("missing.exe"))));
        QVERIFY(!held.errorString().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHeldFile)
#include "test_held_file.moc"
