#pragma once

#include "catalogue/download_status.h"
#include "catalogue/observable_number.h"
#include "text/text.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace torvane {

// One software of the packs file: its setup on the index, its packs, the user's choice and its
// download state. Shared by reference between the catalogue, the screens and the download run.
class Software {
public:
    Software(QString name, std::optional<QString> indexPath, QStringList packs);

    Software(const Software&) = delete;
    Software& operator=(const Software&) = delete;

    // The modifiers of a raw name ("Foo [Beta] [unversioned]" gives beta, unversioned).
    static QStringList getModifiers(const QString& rawName);
    // The raw name without its modifiers, trimmed.
    static QString getSoftwareNameFromRaw(const QString& rawName);

    bool isIncludedInto(const QString& pack) const;
    bool isIncludedIntoAny(const QStringList& packs) const;

    // 'Foo' (Found at 'Setup_Foo_1.10.exe') in packs : Base, Office
    QString toString() const;

    const QString name;
    // Path of the latest setup relative to the index link; absent when not on the index.
    const std::optional<QString> indexPath;
    // Header order, each pack once.
    const QStringList packs;
    // The SHA-256 of its setup (32 bytes) as the index's checksums give it; absent when they give
    // none.
    std::optional<QByteArray> sha256;
    // Why its setup is not offered although the index holds one (indexPath is then absent); empty
    // otherwise.
    Text notOfferedReason;
    // The version this PC has installed (Windows only), empty when Windows gives none; absent when
    // it has none.
    std::optional<QString> installedVersion;

    bool manuallySelected = false;
    bool manuallyUnselected = false;
    ObservableNumber progress;
    std::optional<qint64> fileLength;
    DownloadStatus status = DownloadStatus::NotStarted;
    // Where its setup was stored once its status is Ended: a file of that name in another folder
    // is none of this download's.
    QString storedAt;
    // The resumption its transfer waits for or makes after breaking off (1 to the most a
    // transfer makes), 0 while its bytes flow.
    int resumption = 0;
    // Why its last download did not end with the setup stored; empty when it did, or has not run.
    Text failureReason;
};

} // namespace torvane
