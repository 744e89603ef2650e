#include "download/background_sha256.h"
#include "platform/sha256.h"

#include <QTest>

using namespace torvane;

namespace {

// Adds `message` to `hash` `piece` bytes at a time (0: all at once), after something left over
// from a result before, and returns the digest.
template <typename Hash>
QByteArray digestInPieces(Hash& hash, QByteArrayView message, qsizetype piece) {
    hash.addData("left over");
    hash.result();
    const qsizetype step = piece > 0 ? piece : std::max<qsizetype>(message.size(), 1);
    for (qsizetype at = 0; at < message.size(); at += step) {
        hash.addData(message.sliced(at, std::min(message.size() - at, step)));
    }
    return hash.result();
}

} // namespace

// The system's SHA-256 gives the published digests however the message is cut into pieces, and
// starts over after each result; so does the one that hashes on a thread of its own.
class TestSha256 : public QObject {
    Q_OBJECT

private slots:
    void publishedDigests_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<qsizetype>("piece"); // bytes added at a time; 0: all at once
        QTest::addColumn<QByteArray>("digest");
        const QByteArray empty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        const QByteArray abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        const QByteArray twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
        const QByteArray twoBlocksDigest =
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
        const QByteArray million(1'000'000, 'a');
        const QByteArray millionDigest =
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
        QTest::newRow("empty") << QByteArray() << qsizetype(0) << empty;
        QTest::newRow("abc") << QByteArray("abc") << qsizetype(0) << abc;
        QTest::newRow("abc byte by byte") << QByteArray("abc") << qsizetype(1) << abc;
        QTest::newRow("two blocks") << twoBlocks << qsizetype(0) << twoBlocksDigest;
        QTest::newRow("two blocks in pieces across a block")
            << twoBlocks << qsizetype(7) << twoBlocksDigest;
        QTest::newRow("a million a") << million << qsizetype(0) << millionDigest;
        QTest::newRow("a million a in odd pieces") << million << qsizetype(65'537) << millionDigest;
    }

    void publishedDigests() {
        QFETCH(QByteArray, message);
        QFETCH(qsizetype, piece);
        QFETCH(QByteArray, digest);
        Sha256 hash;
        QCOMPARE(digestInPieces(hash, message, piece).toHex(), digest);
        BackgroundSha256 background;
        QCOMPARE(digestInPieces(background, message, piece).toHex(), digest);
    }

    void resetForgetsWhatWasAdded() {
        Sha256 hash;
        hash.addData("something else");
        hash.reset();
        hash.addData("abc");
        QCOMPARE(hash.result().toHex(),
                 QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }

    // More than its queue holds, with a reset while bytes are still queued: the digest is that of
    // the bytes added since the reset, in their order.
    void backgroundHashKeepsOrderBeyondItsQueue() {
        QByteArray message(3 * BackgroundSha256::maxQueuedBytes + 12'345, Qt::Uninitialized);
        for (qsizetype i = 0; i < message.size(); ++i) {
            message[i] = static_cast<char>((i * 7919) >> 8);
        }
        Sha256 expected;
        expected.addData(message);
        BackgroundSha256 hash;
        hash.addData(QByteArray(BackgroundSha256::maxQueuedBytes, 'x'));
        hash.reset();
        for (qsizetype at = 0; at < message.size(); at += 1 << 20) {
            hash.addData(QByteArrayView(message).sliced(
                at, std::min<qsizetype>(message.size() - at, 1 << 20)));
        }
        QCOMPARE(hash.result(), expected.result());
    }
};

QTEST_GUILESS_MAIN(TestSha256)
#include "test_sha256.moc"
