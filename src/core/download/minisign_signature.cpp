#include "download/minisign_signature.h"

#include "net/errors.h"
#include "text/localized_texts.h"

#include <QFile>
#include <QList>

#include <array>
#include <sodium.h>

namespace torvane {

namespace {

constexpr qsizetype keyIdBytes = 8;
constexpr qsizetype algorithmBytes = 2;
constexpr qsizetype readChunk = 1 << 20;
constexpr char trustedCommentPrefix[] = "trusted comment: ";

// Why a signature is refused, in both languages; the public functions say of what.
struct Refusal {
    QString english;
    QString french;
};

template <typename... Values>
[[noreturn]] void refuse(const LocalizedText& reason, const Values&... values) {
    throw Refusal{reason.english.arg(values...), reason.french.arg(values...)};
}

[[noreturn]] void refuse(const LocalizedText& reason) {
    throw Refusal{reason.english, reason.french};
}

// Runs the check, turning its refusal into a SignatureError that begins with `refused` (whose
// "%1" is `shownName`).
template <typename Check>
auto refusedAs(const LocalizedText& refused, const QString& shownName, Check check) {
    try {
        return check();
    } catch (const Refusal& refusal) {
        const auto opening = [&](const QString& text) {
            return shownName.isNull() ? text : text.arg(shownName);
        };
        throw SignatureError(opening(refused.english) + refusal.english,
                             opening(refused.french) + refusal.french);
    }
}

// The lines that are neither empty nor comments.
QList<QByteArray> payloadLines(const QByteArray& text) {
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith("untrusted comment:")) {
            lines << line;
        }
    }
    return lines;
}

QByteArray decodeBase64(const QByteArray& text, qsizetype expectedSize,
                        const LocalizedText& malformed) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != expectedSize) {
        refuse(malformed);
    }
    return decoded.decoded;
}

bool verify(const QByteArray& signature, const unsigned char* message, qint64 size,
            const QByteArray& key) {
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()), message,
               static_cast<unsigned long long>(size),
               reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

bool verify(const QByteArray& signature, const QByteArray& message, const QByteArray& key) {
    return verify(signature, reinterpret_cast<const unsigned char*>(message.constData()),
                  message.size(), key);
}

[[noreturn]] void cannotRead(const QFile& file) {
    throw FileSystemError(texts::cannotReadFile, file.fileName(), file.errorString());
}

// The BLAKE2b-512 hash of the file, read in chunks.
QByteArray hashOf(QFile& file) {
    crypto_generichash_state state;
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash_init(&state, nullptr, 0, digest.size());
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(readChunk);
        if (chunk.isEmpty()) {
            cannotRead(file);
        }
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()),
                                  static_cast<unsigned long long>(chunk.size()));
    }
    crypto_generichash_final(&state, digest.data(), digest.size());
    return QByteArray(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// Ed25519 needs the whole message at once: the file is mapped, not read into memory.
bool verifyWholeFile(const QByteArray& signature, QFile& file, const QByteArray& key) {
    const qint64 size = file.size();
    if (size == 0) {
        return verify(signature, QByteArray(), key);
    }
    const uchar* data = file.map(0, size);
    if (!data) {
        cannotRead(file);
    }
    const bool valid = verify(signature, data, size, key);
    file.unmap(const_cast<uchar*>(data));
    return valid;
}

// Whether a tab-separated field of the trusted comment is "file:" followed by the name.
bool namesFile(const QByteArray& trustedComment, const QString& fileName) {
    const QByteArray field = "file:" + fileName.toUtf8();
    for (const QByteArray& part : trustedComment.split('\t')) {
        if (part == field) {
            return true;
        }
    }
    return false;
}

MinisignPublicKey readPublicKey(const QString& text) {
    const QList<QByteArray> lines = payloadLines(text.toUtf8());
    if (lines.isEmpty()) {
        refuse(texts::signatureNoPublicKey);
    }
    const QByteArray key =
        decodeBase64(lines.last(), algorithmBytes + keyIdBytes + crypto_sign_PUBLICKEYBYTES,
                     texts::signatureKeyMalformed);
    if (!key.startsWith("Ed")) {
        refuse(texts::signatureKeyNotEd25519);
    }
    return {key.mid(algorithmBytes, keyIdBytes), key.mid(algorithmBytes + keyIdBytes)};
}

MinisignSignature readSignature(const QByteArray& text) {
    const QList<QByteArray> lines = payloadLines(text);
    if (lines.size() != 3 || !lines[1].startsWith(trustedCommentPrefix)) {
        refuse(texts::signatureFileMalformed);
    }
    const QByteArray block = decodeBase64(lines[0], algorithmBytes + keyIdBytes + crypto_sign_BYTES,
                                          texts::signatureMalformed);
    MinisignSignature signature{
        block.left(algorithmBytes), block.mid(algorithmBytes, keyIdBytes),
        block.mid(algorithmBytes + keyIdBytes),
        lines[1].mid(qsizetype(sizeof(trustedCommentPrefix)) - 1),
        decodeBase64(lines[2], crypto_sign_BYTES, texts::signatureGlobalMalformed)};
    if (signature.algorithm != "ED" && signature.algorithm != "Ed") {
        refuse(texts::signatureUnknownAlgorithm);
    }
    return signature;
}

// Checks the key id, the global signature over the trusted comment and the file it names; the
// signature of the file itself is `fileMatches`'s to check.
template <typename FileMatches>
void verifySigned(const QByteArray& signatureFile, const QString& publicKey,
                  const QString& fileName, FileMatches fileMatches) {
    if (sodium_init() < 0) {
        refuse(texts::signatureLibraryCannotStart);
    }
    const MinisignPublicKey key = readPublicKey(publicKey);
    const MinisignSignature signature = readSignature(signatureFile);
    if (signature.keyId != key.keyId) {
        refuse(texts::signatureMadeWithAnotherKey);
    }
    if (!fileMatches(signature, key)) {
        refuse(texts::signatureNotMatched);
    }
    if (!verify(signature.globalSignature, signature.signature + signature.trustedComment,
                key.key)) {
        refuse(texts::signatureTrustedCommentNotMatched);
    }
    if (!namesFile(signature.trustedComment, fileName)) {
        refuse(texts::signatureForAnotherFile, fileName);
    }
}

} // namespace

MinisignPublicKey parseMinisignPublicKey(const QString& text) {
    return refusedAs(texts::signatureOfSetupInvalid, {}, [&] { return readPublicKey(text); });
}

MinisignSignature parseMinisignSignature(const QByteArray& text) {
    return refusedAs(texts::signatureOfSetupInvalid, {}, [&] { return readSignature(text); });
}

void verifyMinisignSignature(const QString& filePath, const QByteArray& signatureFile,
                             const QString& publicKey, const QString& fileName) {
    refusedAs(texts::signatureOfSetupInvalid, {}, [&] {
        verifySigned(signatureFile, publicKey, fileName,
                     [&](const MinisignSignature& signature, const MinisignPublicKey& key) {
                         QFile file(filePath);
                         if (!file.open(QIODevice::ReadOnly)) {
                             cannotRead(file);
                         }
                         return signature.algorithm == "ED"
                                    ? verify(signature.signature, hashOf(file), key.key)
                                    : verifyWholeFile(signature.signature, file, key.key);
                     });
    });
}

void verifyMinisignSignature(QByteArrayView content, const QByteArray& signatureFile,
                             const QString& publicKey, const QString& fileName,
                             const QString& shownName) {
    refusedAs(texts::signatureOfFileInvalid, shownName, [&] {
        verifySigned(signatureFile, publicKey, fileName,
                     [&](const MinisignSignature& signature, const MinisignPublicKey& key) {
                         const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
                         if (signature.algorithm == "Ed") {
                             return verify(signature.signature, bytes, content.size(), key.key);
                         }
                         std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
                         crypto_generichash(digest.data(), digest.size(), bytes,
                                            static_cast<unsigned long long>(content.size()),
                                            nullptr, 0);
                         return verify(signature.signature,
                                       QByteArray(reinterpret_cast<const char*>(digest.data()),
                                                  digest.size()),
                                       key.key);
                     });
    });
}

} // namespace torvane
