#include "state/index_key_validation.h"

#include "download/minisign_signature.h"
#include "net/errors.h"
#include "text/localized_texts.h"

namespace torvane {

std::optional<QString> indexKeyRefusal(const QString& key, Language language) {
    try {
        parseMinisignPublicKey(key);
        return std::nullopt;
    } catch (const SignatureError&) {
        return texts::indexKeyNotMinisign.get(language);
    }
}

} // namespace torvane
