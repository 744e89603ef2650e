#include "state/index_key_validation.h"

#include "download/minisign_signature.h"
#include "net/errors.h"

namespace torvane {

std::optional<QString> indexKeyRefusal(const QString& key) {
    try {
        parseMinisignPublicKey(key);
        return std::nullopt;
    } catch (const SignatureError&) {
        return QStringLiteral("--index-key is not a minisign public key: give the last line of "
                              "the public key file minisign -G wrote");
    }
}

} // namespace torvane
