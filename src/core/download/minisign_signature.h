#pragma once

#include <QByteArray>
#include <QString>

namespace torvane {

// Checks that `filePath` carries a valid signature in minisign's format, made with the key whose
// public text (as minisign prints it, with or without its comment line) is `publicKey`: the key
// id, the signature of the file (prehashed with BLAKE2b-512, or over the file itself in the
// legacy format) and the global signature over the trusted comment. Throws SignatureError with
// the reason otherwise, and FileSystemError when the file cannot be read.
void verifyMinisignSignature(const QString& filePath, const QByteArray& signatureFile,
                             const QString& publicKey);

} // namespace torvane
