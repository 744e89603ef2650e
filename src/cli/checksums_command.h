#pragma once

#include <QString>

namespace torvane::cli {

// Writes the checksums file of a folder that is (a copy of) the index: the SHA-256 of every file
// under it, by its path relative to the folder, sorted, in the form sha256sum writes, at the
// place the index is read from (Resources/SHA256SUMS). Nothing is written when a file cannot be
// read (1) or the folder is no folder (2): a list that leaves a setup out would have it
// refused or stored unchecked.
int runChecksums(const QString& folder);

} // namespace torvane::cli
