#pragma once

#include "catalogue/checksums_file.h"
#include "catalogue/packs_file.h"
#include "text/text.h"

#include <QList>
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
// Without a key, an index without the file has none, and one whose file is larger than the bound
// of the reply has none either, with a warning for the user in `warnings`. With a key, the file
// must be there and carry a minisign signature by that key whose trusted comment names it
// (file:SHA256SUMS), or SignatureError says why not. A reply that failed otherwise throws
// IndexClientError. Lines left out are logged.
std::optional<ChecksumsFile> indexChecksumsOf(HttpReply& checksums, HttpReply* signature,
                                              const QString& indexPublicKey, const Logger& logger,
                                              QList<Text>& warnings);

// Gives each software the checksum of its setup, matched to the file's path written with "\"
// between folders or in another Unicode normalisation form too. A setup given two different
// digests is not offered, nor, when every setup must be listed (the checksums are signed), a
// setup they do not list: its software has no setup, and says why. A setup left unchecked, or not
// offered, is logged once. `warnings` gets, for the user, why a checksums file checks no setup
// (none of its lines could be read, or they name none of the setups), and the lines that name no
// file among `entries` (the index's files, as the crawl found them; hidden names, which servers
// do not list, left out).
void applyChecksums(SoftwareList& softwares, const std::optional<ChecksumsFile>& checksums,
                    bool everySetupListed, const QStringList& entries, const Logger& logger,
                    QList<Text>& warnings);

} // namespace torvane
