#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace torvane {

// A minisign public key, as minisign prints it (with or without its comment line).
struct MinisignPublicKey {
    QByteArray keyId;
    QByteArray key;
};

// A minisign signature file.
struct MinisignSignature {
    // "ED": over the BLAKE2b-512 hash of the file; "Ed": over the file itself (legacy).
    QByteArray algorithm;
    QByteArray keyId;
    QByteArray signature;
    QByteArray trustedComment;
    QByteArray globalSignature;
};

// Read the texts; throw SignatureError with the reason when they are malformed.
MinisignPublicKey parseMinisignPublicKey(const QString& text);
MinisignSignature parseMinisignSignature(const QByteArray& text);

// Checks that `filePath` carries a valid signature in minisign's format, made with the key whose
// public text is `publicKey`, for the file named `fileName`: the key id, the signature of the file
// (prehashed, or over the file itself in the legacy format), the global signature over the trusted
// comment, and that comment's "file:" field (as minisign -S writes it), which ties the signature to
// that name, so that an older setup cannot be served under a newer one's name. Throws
// SignatureError with the reason otherwise, and FileSystemError when the file cannot be read. The
// file is never held in memory: it is hashed in chunks, or mapped for a legacy signature.
void verifyMinisignSignature(const QString& filePath, const QByteArray& signatureFile,
                             const QString& publicKey, const QString& fileName);

// The same for a file held in memory (a small one: the index's checksums), whose SignatureError
// begins "The signature of `shownName` is not valid: ".
void verifyMinisignSignature(QByteArrayView content, const QByteArray& signatureFile,
                             const QString& publicKey, const QString& fileName,
                             const QString& shownName);

} // namespace torvane
