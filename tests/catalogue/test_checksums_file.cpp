#include "catalogue/checksums_file.h"

#include <QTest>

using namespace torvane;

namespace {

const QByteArray a(64, 'a');
const QByteArray b(64, 'b');

} // namespace

class TestChecksumsFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the file lists, as "path=hex", and the lines it leaves out.
    void lines_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("problems");
        const QString hexA = QString::fromLatin1(a);
        const QString hexB = QString::fromLatin1(b);
        QTest::newRow("empty") << QByteArray() << QStringList() << QStringList();
        QTest::newRow("text and binary mode, folders, no final line feed")
            << a + "  Setup_Foo_1.0.exe\n" + b + " *Tools/Setup_Bar Pro_2.0.msi"
            << QStringList{"Setup_Foo_1.0.exe=" + hexA, "Tools/Setup_Bar Pro_2.0.msi=" + hexB}
            << QStringList();
        QTest::newRow("CR LF, comments, blank lines, a byte order mark")
            << "\xEF\xBB\xBF# made by sha256sum\r\n\r\n" + a + "  Setup_Foo_1.0.exe\r\n  \r\n" +
                   "#" + b + "  Commented.exe\r\n"
            << QStringList{"Setup_Foo_1.0.exe=" + hexA} << QStringList();
        QTest::newRow("upper-case digits, blanks before them")
            << "  " + a.toUpper() + "  Setup_Foo_1.0.exe\n"
            << QStringList{"Setup_Foo_1.0.exe=" + hexA} << QStringList();
        // Every byte after the mode is the path's: blanks at its ends too, but not a CR before LF.
        QTest::newRow("blanks in and around the path")
            << a + "   lead and trail .exe \r\n"
            << QStringList{" lead and trail .exe =" + hexA} << QStringList();
        QTest::newRow("escaped paths")
            << "\\" + a + "  back\\\\slash.exe\n\\" + b + "  new\\nline\\rand return.exe\n"
            << QStringList{"back\\slash.exe=" + hexA, "new\nline\rand return.exe=" + hexB}
            << QStringList();
        QTest::newRow("a backslash on a line not escaped is the path's")
            << a + "  dir\\n.exe\n"
            << QStringList{"dir\\n.exe=" + hexA} << QStringList();
        QTest::newRow("UTF-8 names, ./ dropped")
            << a + "  ./Café/./Setup_Thé_1.0.exe\n"
            << QStringList{"Café/Setup_Thé_1.0.exe=" + hexA} << QStringList();
        // What sha256sum "$dir/$f" writes with dir=./ or dir=Tools/.
        QTest::newRow("empty parts dropped")
            << a + "  .//Setup_Foo_1.0.exe\n" + b + "  Tools//.//Setup_Bar_2.0.exe\n"
            << QStringList{"Setup_Foo_1.0.exe=" + hexA, "Tools/Setup_Bar_2.0.exe=" + hexB}
            << QStringList();
        QTest::newRow("a byte order mark before a path of empty parts")
            << "\xEF\xBB\xBF" + a + "  .//Setup_Foo_1.0.exe\n"
            << QStringList{"Setup_Foo_1.0.exe=" + hexA} << QStringList();
        QTest::newRow("byte order marks in a path are the path's")
            << "\xEF\xBB\xBF" + a + "  \xEF\xBB\xBF.exe\n\\" + b +
                   " *\xEF\xBB\xBF\xEF\xBB\xBF.exe\n"
            << QStringList{QStringLiteral("\uFEFF.exe=") + hexA,
                           QStringLiteral("\uFEFF\uFEFF.exe=") + hexB}
            << QStringList();
        QTest::newRow("one blank, a tab")
            << a + " Setup_Foo_1.0.exe\n" + b + "\tTools/Setup_Bar_2.0.exe\n"
            << QStringList{"Setup_Foo_1.0.exe=" + hexA, "Tools/Setup_Bar_2.0.exe=" + hexB}
            << QStringList();
        QTest::newRow("tagged, as --tag and BSD tools write")
            << "SHA256 (Setup_Foo_1.0.exe) = " + a + "\r\n" +
                   "SHA256 (Tools/a) = (b).exe) = " + b.toUpper() +
                   "\n\\SHA256 (back\\\\slash.exe) = " + a + "\n"
            << QStringList{"Setup_Foo_1.0.exe=" + hexA, "Tools/a) = (b).exe=" + hexB,
                           "back\\slash.exe=" + hexA}
            << QStringList();
        const QString form = QStringLiteral("not \"<64 hexadecimal digits>  <path>\" nor "
                                            "\"SHA256 (<path>) = <64 hexadecimal digits>\"");
        QTest::newRow("malformed tagged lines")
            << "SHA256 (short.exe) = " + a.left(63) + "\nSHA256 () = " + a +
                   "\nSHA1 (sha1.exe) = " + a.left(40) + "\nSHA256 (space.exe)= " + a +
                   "\nSHA256 (/etc/passwd) = " + a + "\n"
            << QStringList()
            << QStringList{"line 1: " + form, "line 2: no path", "line 3: " + form,
                           "line 4: " + form, "line 5: its path leads out of the index"};
        QTest::newRow("malformed lines reported by number, the rest used")
            << a.left(40) + "  sha1.exe\n" + a + "  Good.exe\n" + a.left(63) + "g  nothex.exe\n" +
                   a + "\t\n" + a + "\n" + a + "  \n" + a + "x  glued.exe\n" + a +
                   "  //absolute.exe\n" + "\\" + a + "  bad\\tescape.exe\n" + a +
                   "  latin1-\xE9.exe\n" + a + "  ../outside.exe\n" + a + "  /etc/passwd\n" + a +
                   "  Tools/../../up.exe\n" + a + "  ./\n"
            << QStringList{"Good.exe=" + hexA}
            << QStringList{"line 1: " + form,
                           "line 3: " + form,
                           "line 4: no path",
                           "line 5: " + form,
                           "line 6: no path",
                           "line 7: " + form,
                           "line 8: its path leads out of the index",
                           "line 9: an escape other than \\\\, \\n or \\r in its path",
                           "line 10: its path is not UTF-8",
                           "line 11: its path leads out of the index",
                           "line 12: its path leads out of the index",
                           "line 13: its path leads out of the index",
                           "line 14: no path"};
        // sha256sum -c finds the file FAILED on one line or the other: neither digest is kept.
        QTest::newRow("a path listed twice: the same checksum again is no problem, another is")
            << a + "  Setup.exe\n" + a + " *Setup.exe\n" + b + "  ./Setup.exe\n" + a +
                   "  Other.exe\nSHA256 (Setup.exe) = " + a + "\n"
            << QStringList{"Other.exe=" + hexA}
            << QStringList{"line 3: Setup.exe has another checksum on line 1"};
    }

    void lines() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, problems);
        const ChecksumsFile file = readChecksumsFile(text);
        QStringList read;
        for (auto it = file.digests.cbegin(); it != file.digests.cend(); ++it) {
            read << it.key() + u'=' + QString::fromLatin1(it.value().toHex());
        }
        read.sort();
        listed.sort();
        QCOMPARE(read, listed);
        QCOMPARE(file.problems, problems);
    }

    // What checksumLine writes reads back as the same path and digest, escaped only when needed.
    void linesReadBack_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("escaped");
        QTest::newRow("plain") << "Setup_Foo_1.0.exe" << false;
        QTest::newRow("folders, blanks, accents") << "Outils/Setup_Thé Pro_2.0.msi " << false;
        QTest::newRow("backslash") << "a\\b.exe" << true;
        QTest::newRow("line feed and carriage return") << "a\nb\rc.exe" << true;
    }

    void linesReadBack() {
        QFETCH(QString, path);
        QFETCH(bool, escaped);
        const QByteArray digest = QByteArray::fromHex(b);
        const QByteArray line = checksumLine(digest, path);
        QCOMPARE(line.startsWith('\\'), escaped);
        QVERIFY(line.endsWith('\n'));
        const ChecksumsFile file = readChecksumsFile(line);
        QCOMPARE(file.problems, QStringList());
        QCOMPARE(file.digestOf(path), std::optional<QByteArray>(digest));
        QCOMPARE(file.digests.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestChecksumsFile)
#include "test_checksums_file.moc"
