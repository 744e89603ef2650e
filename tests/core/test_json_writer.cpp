/*
 * Builds the same JSON twice, once as Qt values serialised by QJsonDocument and once through
 * JsonWriter calls, and compares the two byte arrays. The writer is driven as a stream: each begin
 * call has its matching end, a key comes before its value, and take() follows the close of the
 * outermost container. One test varies the text inside a fixed shape; the others vary length, the
 * place of one character, and the empty root.
 */
#include "text/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace torvane;

// The writer's bytes are QJsonDocument's, for every shape and every kind of text.
class TestJsonWriter : public QObject {
    Q_OBJECT

private slots:
    void sameBytesAsQJsonDocument_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain") << QStringLiteral("Resources/Setup_Torvane_1.3.0.exe");
        QTest::newRow("accents and euro") << QStringLiteral("Éducation, thé à 5 €");
        QTest::newRow("quote and backslash") << QStringLiteral(R"(a "b" c\d)");
        QTest::newRow("controls") << QStringLiteral("a\tb\nc\rd\x1b[2Je\bf\fg") + QChar(0);
        // The space after \x7f ends the hex escape; with b directly behind it, the compiler would
        // read 0x7fb.
        QTest::newRow("delete and C1") << QStringLiteral("a\x7f b") + QChar(0x85) + QChar(0x9f);
        QTest::newRow("line separators") << QStringLiteral("a\u2028b\u2029c");
        QTest::newRow("surrogate pair") << QStringLiteral("smile 😀");
        // The x keeps the halves apart: 0xd800 directly before 0xdfff would form a valid pair.
        QTest::newRow("lone surrogates") << QString(QChar(0xd800)) + u'x' + QChar(0xdfff);
        QTest::newRow("byte order mark") << QStringLiteral("\ufeffname\uffff");
    }

    void sameBytesAsQJsonDocument() {
        QFETCH(QString, text);
        // QJsonObject keeps its keys sorted, so the writer calls below must name a to d in that
        // order to match.
        const QJsonDocument expected(QJsonObject{
            {QStringLiteral("a"), QJsonArray{text, QJsonValue(), QJsonArray{}, QJsonObject{}}},
            {QStringLiteral("b"), QJsonArray{QJsonObject{{text, text}}}},
            {QStringLiteral("c"), QJsonValue()},
            {QStringLiteral("d"), QJsonArray{QJsonArray{text}}},
        });

        JsonWriter json;
        json.beginObject();
        json.key(u"a");
        json.beginArray();
        json.string(text);
        json.null();
        json.beginArray();
        json.endArray();
        json.beginObject();
        json.endObject();
        json.endArray();
        json.key(u"b");
        json.beginArray();
        json.beginObject();
        json.key(text);
        json.string(text);
        json.endObject();
        json.endArray();
        json.key(u"c");
        json.null();
        json.key(u"d");
        json.beginArray();
        json.beginArray();
        json.string(text);
        json.endArray();
        json.endArray();
        json.endObject();

        // toJson() indents by default, so line breaks and spaces are compared too.
        QCOMPARE(json.take(), expected.toJson());
    }

    // Pieces of every length, plain and not, across the growth of the writer's buffer.
    void largeDocument() {
        QJsonArray expected;
        JsonWriter json;
        json.beginArray();
        for (int i = 0; i < 5000; ++i) {
            // Lengths run from 0 to 96 and letters from a to z: i = 100 gives "www", then é and a
            // quote because 100 is a multiple of 10.
            QString text(i % 97, QChar(u'a' + i % 26));
            if (i % 10 == 0) {
                text += QStringLiteral("é\"");
            }
            expected.append(text);
            json.string(text);
        }
        json.endArray();
        QCOMPARE(json.take(), QJsonDocument(expected).toJson());
    }

    // Plain characters are written several at a time: each kind of character that is not, and
    // the plain ones at the edges, at every place of such a group.
    void everyKindOfCharacterAtEveryPlace() {
        // Neighbours straddle the boundaries: 0x1f and 0x20 around the last control before space,
        // 0x7f and 0x80 around the end of ASCII, 0x7fff and 0x8000 around the top bit.
        const QList<char16_t> characters{0x00, 0x1f,   0x20,   u'"',   u'\\', 0x7e,   0x7f,
                                         0x80, 0xe9,   0x2028, 0x7fff, 0x8000, 0xd800, 0xffff};
        QJsonArray expected;
        JsonWriter json;
        json.beginArray();
        for (const char16_t character : characters) {
            // Two blocks of eight characters and one beyond them.
            for (qsizetype place = 0; place < 17; ++place) {
                QString text(17, u'a');
                text[place] = QChar(character);
                expected.append(text);
                json.string(text);
            }
        }
        json.endArray();
        QCOMPARE(json.take(), QJsonDocument(expected).toJson());
    }

    void emptyDocument() {
        JsonWriter json;
        json.beginObject();
        json.endObject();
        QCOMPARE(json.take(), QJsonDocument(QJsonObject()).toJson());
    }
};

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "test_json_writer.moc"
