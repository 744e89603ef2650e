#include "text/byte_size_text.h"

#include "text/localized_texts.h"

#include <QLocale>

namespace torvane {

QString byteSizeText(qint64 bytes, Language language) {
    constexpr qint64 kib = 1024;
    constexpr qint64 mib = kib * kib;
    if (bytes < kib) {
        return texts::sizeInBytes.get(language).arg(bytes);
    }
    if (bytes < mib) {
        return texts::sizeInKib.get(language).arg(bytes / kib);
    }
    // Never more than came: tenths and units are cut, not rounded.
    QLocale locale(language == Language::French ? QLocale::French : QLocale::English);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (bytes < 100 * mib) {
        const qint64 tenths = bytes * 10 / mib;
        return texts::sizeInMib.get(language).arg(
            locale.toString(static_cast<double>(tenths) / 10.0, 'f', 1));
    }
    return texts::sizeInMib.get(language).arg(locale.toString(bytes / mib));
}

} // namespace torvane
