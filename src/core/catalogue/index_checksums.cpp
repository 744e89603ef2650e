#include "catalogue/index_checksums.h"

#include "download/minisign_signature.h"
#include "logging/logger.h"
#include "net/errors.h"
#include "net/http_reply.h"
#include "net/index_client.h"
#include "text/localized_texts.h"

namespace torvane {

namespace {

// The server says it has no such file.
bool isMissing(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const HttpStatusError& status) {
        return status.status() == 404 || status.status() == 410;
    } catch (...) {
        return false;
    }
}

} // namespace

std::optional<ChecksumsFile> indexChecksumsOf(HttpReply& checksums, HttpReply* signature,
                                              const QString& indexPublicKey, const Logger& logger) {
    const bool keyed = !indexPublicKey.isEmpty();
    if (isMissing(checksums.error())) {
        if (keyed) {
            throw SignatureError(texts::indexHasNoChecksums, checksumsPath);
        }
        logger.fine(QStringLiteral("The index has no %1: setups are stored without a check")
                        .arg(checksumsPath));
        return std::nullopt;
    }
    const QByteArray bytes = IndexClient::bytesOf(checksums);
    if (keyed) {
        if (isMissing(signature->error())) {
            throw SignatureError(texts::checksumsNotSigned, checksumsPath, checksumsSignaturePath);
        }
        verifyMinisignSignature(bytes, IndexClient::bytesOf(*signature), indexPublicKey,
                                checksumsPath.section(u'/', -1), checksumsPath);
    }
    ChecksumsFile file = readChecksumsFile(bytes);
    for (const QString& problem : file.problems) {
        logger.warning(QStringLiteral("%1, %2: ignored").arg(checksumsPath, problem));
    }
    return file;
}

void applyChecksums(SoftwareList& softwares, const std::optional<ChecksumsFile>& checksums,
                    bool everySetupListed, const Logger& logger) {
    if (!checksums) {
        return;
    }
    for (std::shared_ptr<Software>& software : softwares) {
        if (!software->indexPath) {
            continue;
        }
        const QString path = *software->indexPath;
        if (std::optional<QByteArray> digest = checksums->digestOf(path)) {
            software->sha256 = std::move(digest);
        } else if (everySetupListed) {
            logger.warning(QStringLiteral("%1 is not listed in the index's signed checksums: %2 is "
                                          "not offered")
                               .arg(path, software->name));
            auto unlisted =
                std::make_shared<Software>(software->name, std::nullopt, software->packs);
            unlisted->notOfferedReason = [path](Language language) {
                return texts::setupNotInSignedChecksums.filled(language, path);
            };
            software = std::move(unlisted);
        } else {
            logger.info(QStringLiteral("%1 is not listed in %2: it is stored without a check")
                            .arg(path, checksumsPath));
        }
    }
}

} // namespace torvane
