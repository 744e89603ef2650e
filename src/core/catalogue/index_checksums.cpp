#include "catalogue/index_checksums.h"

#include "download/minisign_signature.h"
#include "logging/logger.h"
#include "net/errors.h"
#include "net/http_reply.h"
#include "net/index_client.h"
#include "text/localized_texts.h"

#include <QSet>

#include <algorithm>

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

// The bound a reply went beyond, if that is why it failed.
std::optional<qint64> boundPassed(const std::exception_ptr& error) {
    if (!error) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const TooLargeError& tooLarge) {
        return tooLarge.limit();
    } catch (...) {
        return std::nullopt;
    }
}

// A warning whose text has the checksums file's name as "%1" and `value` as "%2".
Text checksumsWarning(const LocalizedText& text, QString value = {}) {
    return [&text, value](Language language) {
        return value.isNull() ? text.get(language).arg(checksumsPath)
                              : text.get(language).arg(checksumsPath, value);
    };
}

// The file a path names, however its writer spelled it: composed Unicode characters, "/" between
// folders where a Windows tool wrote "\".
QString fileKey(const QString& path) {
    QStringList names = path.normalized(QString::NormalizationForm_C)
                            .replace(u'\\', u'/')
                            .split(u'/', Qt::SkipEmptyParts);
    names.removeIf([](const QString& name) { return name == u"."; });
    return names.join(u'/');
}

// The line numbers of `lines`, sorted, the first ten of them written out.
QString lineNumbers(QList<qsizetype> lines) {
    constexpr qsizetype shown = 10;
    std::ranges::sort(lines);
    QStringList numbers;
    for (qsizetype i = 0; i < std::min(shown, lines.size()); ++i) {
        numbers << QString::number(lines[i]);
    }
    QString text = numbers.join(QStringLiteral(", "));
    if (lines.size() > shown) {
        text += QStringLiteral(", … (%1)").arg(lines.size());
    }
    return text;
}

} // namespace

std::optional<ChecksumsFile> indexChecksumsOf(HttpReply& checksums, HttpReply* signature,
                                              const QString& indexPublicKey, const Logger& logger,
                                              QList<Text>& warnings) {
    const bool keyed = !indexPublicKey.isEmpty();
    if (isMissing(checksums.error())) {
        if (keyed) {
            throw SignatureError(texts::indexHasNoChecksums, checksumsPath);
        }
        logger.fine(QStringLiteral("The index has no %1: setups are stored without a check")
                        .arg(checksumsPath));
        return std::nullopt;
    }
    // Too large a file costs the checksums only, unless they must be there.
    if (const std::optional<qint64> bound = boundPassed(checksums.error()); bound && !keyed) {
        const QString mebibytes = QString::number(*bound / (1024 * 1024));
        logger.warning(QStringLiteral("%1 is larger than %2 MiB: it is not read, setups are "
                                      "stored without a check")
                           .arg(checksumsPath, mebibytes));
        warnings << checksumsWarning(texts::indexChecksumsTooLarge, mebibytes);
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
                    bool everySetupListed, const QStringList& entries, const Logger& logger,
                    QList<Text>& warnings) {
    if (!checksums) {
        return;
    }
    // The digests each file is given, under any spelling of its path.
    QHash<QString, QSet<QByteArray>> digestsOfFile;
    for (auto it = checksums->lines.cbegin(); it != checksums->lines.cend(); ++it) {
        QSet<QByteArray>& digests = digestsOfFile[fileKey(it.key())];
        if (checksums->twoDigests.contains(it.key())) {
            // Two at least: which two does not matter.
            digests << QByteArray() << QByteArray(1, '\0');
        } else {
            digests << checksums->digests.value(it.key());
        }
    }

    bool anySetup = false;
    bool anySetupListed = false;
    for (std::shared_ptr<Software>& software : softwares) {
        if (!software->indexPath) {
            continue;
        }
        anySetup = true;
        const QString path = *software->indexPath;
        const auto listed = digestsOfFile.constFind(fileKey(path));
        if (listed != digestsOfFile.cend() && listed->size() == 1) {
            anySetupListed = true;
            software->sha256 = *listed->cbegin();
            continue;
        }
        Text reason;
        if (listed != digestsOfFile.cend()) {
            anySetupListed = true;
            logger.warning(QStringLiteral("%1 is given two digests by %2: %3 is not offered")
                               .arg(path, checksumsPath, software->name));
            reason = [path](Language language) {
                return texts::setupGivenTwoDigests.filled(language, path);
            };
        } else if (everySetupListed) {
            logger.warning(QStringLiteral("%1 is not listed in the index's signed checksums: %2 is "
                                          "not offered")
                               .arg(path, software->name));
            reason = [path](Language language) {
                return texts::setupNotInSignedChecksums.filled(language, path);
            };
        } else {
            logger.info(QStringLiteral("%1 is not listed in %2: it is stored without a check")
                            .arg(path, checksumsPath));
            continue;
        }
        auto refused = std::make_shared<Software>(software->name, std::nullopt, software->packs);
        refused->notOfferedReason = std::move(reason);
        software = std::move(refused);
    }

    if (anySetup && !anySetupListed) {
        if (!checksums->lines.isEmpty()) {
            warnings << checksumsWarning(texts::indexChecksumsNameNoSetup);
        } else if (!checksums->problems.isEmpty()) {
            // "line N: why": the first line left out, as an example.
            warnings << checksumsWarning(texts::indexChecksumsNoLineRead,
                                         checksums->problems.first().section(u':', 0, 0).mid(5));
        } else {
            warnings << checksumsWarning(texts::indexChecksumsListNothing);
        }
    }

    QSet<QString> files{fileKey(checksumsPath), fileKey(checksumsSignaturePath)};
    for (const QString& entry : entries) {
        files << fileKey(entry);
    }
    QList<qsizetype> namingNothing;
    for (auto it = checksums->lines.cbegin(); it != checksums->lines.cend(); ++it) {
        // Web servers serve hidden names but do not list them: the crawl cannot know them.
        const bool hidden = std::ranges::any_of(it.key().split(u'/'), [](const QString& name) {
            return name.startsWith(u'.');
        });
        if (!hidden && !files.contains(fileKey(it.key()))) {
            namingNothing << it.value();
        }
    }
    if (!namingNothing.isEmpty()) {
        logger.warning(QStringLiteral("%1, lines naming no file of the index: %2")
                           .arg(checksumsPath, lineNumbers(namingNothing)));
        warnings << checksumsWarning(texts::indexChecksumsLinesNameNoFile,
                                     lineNumbers(namingNothing));
    }
}

} // namespace torvane
