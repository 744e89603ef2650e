#pragma once

#include "catalogue/checksums_file.h"
#include "catalogue/packs_file.h"

#include <QString>

#include <optional>

namespace torvane {

class HttpReply;
class Logger;

// Where the index keeps its checksums and their signature, relative to the index link.
inline const QString checksumsPath = QStringLiteral("Resources/SHA256SUMS");
inline const QString checksumsSignaturePath = QStringLiteral("Resources/SHA256SUMS.minisig");

// The index's checksums from the finished replies of checksumsPath and, when an index key is
// given, of checksumsSignaturePath (null without a key: a signature is then not even asked for).
// Without a key, an index without the file has none. With a key, the file must be there and carry
// a minisign signature by that key whose trusted comment names it (file:SHA256SUMS), or
// SignatureError says why not. A reply that failed otherwise throws IndexClientError. Lines left
// out are logged.
std::optional<ChecksumsFile> indexChecksumsOf(HttpReply& checksums, HttpReply* signature,
                                              const QString& indexPublicKey, const Logger& logger);

// Gives each software the checksum of its setup. When every setup must be listed (the checksums
// are signed), a setup they do not list is not offered: its software has no setup, and says why.
// A setup left unchecked, or not offered, is logged once.
void applyChecksums(SoftwareList& softwares, const std::optional<ChecksumsFile>& checksums,
                    bool everySetupListed, const Logger& logger);

} // namespace torvane
