#pragma once

#include "text/language.h"

#include <QString>

#include <optional>

namespace torvane {

// Why a key given on a command line for the index's checksums (--index-key) is refused, in
// `language`; nothing when it is a minisign public key line.
std::optional<QString> indexKeyRefusal(const QString& key, Language language);

} // namespace torvane
