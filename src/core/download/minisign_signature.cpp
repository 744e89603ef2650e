#include "download/minisign_signature.h"

#include "net/errors.h"

#include <QFile>
#include <QList>

#include <array>
#include <sodium.h>

namespace torvane {

namespace {

constexpr qsizetype keyIdBytes = 8;
constexpr qsizetype algorithmBytes = 2;
constexpr qsizetype readChunk = 1 << 20;

[[noreturn]] void refuse(const QString& reason) {
    throw SignatureError(QStringLiteral("The setup's signature is not valid: ") + reason);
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

QByteArray decodeBase64(const QByteArray& text, qsizetype expectedSize, const QString& what) {
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != expectedSize) {
        refuse(QStringLiteral("malformed %1").arg(what));
    }
    return decoded.decoded;
}

bool verify(const QByteArray& signature, const QByteArray& message, const QByteArray& key) {
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

QByteArray readFile(QFile& file, bool prehashed) {
    if (!prehashed) {
        return file.readAll();
    }
    crypto_generichash_state state;
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash_init(&state, nullptr, 0, digest.size());
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(readChunk);
        if (chunk.isEmpty() && file.error() != QFile::NoError) {
            break;
        }
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()),
                                  static_cast<unsigned long long>(chunk.size()));
    }
    crypto_generichash_final(&state, digest.data(), digest.size());
    return QByteArray(reinterpret_cast<const char*>(digest.data()), digest.size());
}

} // namespace

void verifyMinisignSignature(const QString& filePath, const QByteArray& signatureFile,
                             const QString& publicKey) {
    if (sodium_init() < 0) {
        refuse(QStringLiteral("the cryptography library cannot start"));
    }
    const QList<QByteArray> keyLines = payloadLines(publicKey.toUtf8());
    if (keyLines.isEmpty()) {
        refuse(QStringLiteral("no public key is configured to check it"));
    }
    const QByteArray key =
        decodeBase64(keyLines.last(), algorithmBytes + keyIdBytes + crypto_sign_PUBLICKEYBYTES,
                     QStringLiteral("public key"));
    if (!key.startsWith("Ed")) {
        refuse(QStringLiteral("the public key is not an Ed25519 key"));
    }
    const QByteArray keyId = key.mid(algorithmBytes, keyIdBytes);
    const QByteArray keyBytes = key.mid(algorithmBytes + keyIdBytes);

    const QList<QByteArray> lines = payloadLines(signatureFile);
    if (lines.size() != 3 || !lines[1].startsWith("trusted comment: ")) {
        refuse(QStringLiteral("the signature file is malformed"));
    }
    const QByteArray signatureBlock = decodeBase64(
        lines[0], algorithmBytes + keyIdBytes + crypto_sign_BYTES, QStringLiteral("signature"));
    const QByteArray algorithm = signatureBlock.left(algorithmBytes);
    if (algorithm != "ED" && algorithm != "Ed") {
        refuse(QStringLiteral("unknown signature algorithm"));
    }
    if (signatureBlock.mid(algorithmBytes, keyIdBytes) != keyId) {
        refuse(QStringLiteral("it was made with another key"));
    }
    const QByteArray signature = signatureBlock.mid(algorithmBytes + keyIdBytes);
    const QByteArray trustedComment = lines[1].mid(int(sizeof("trusted comment: ")) - 1);
    const QByteArray globalSignature =
        decodeBase64(lines[2], crypto_sign_BYTES, QStringLiteral("global signature"));

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemError(
            QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
    }
    const QByteArray message = readFile(file, algorithm == "ED");
    if (file.error() != QFile::NoError) {
        throw FileSystemError(
            QStringLiteral("Cannot read %1: %2").arg(filePath, file.errorString()));
    }
    if (!verify(signature, message, keyBytes)) {
        refuse(QStringLiteral("the file does not match its signature"));
    }
    if (!verify(globalSignature, signature + trustedComment, keyBytes)) {
        refuse(QStringLiteral("the trusted comment does not match its signature"));
    }
}

} // namespace torvane
