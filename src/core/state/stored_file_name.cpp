#include "state/stored_file_name.h"

#include "net/errors.h"

#include <QRegularExpression>

namespace torvane {

QString storedFileName(const QString& indexPath) {
    QString name = indexPath;
    return name.replace(u'/', QStringLiteral("__"));
}

void checkStoredFileName(const QString& fileName) {
    static const QRegularExpression deviceName(
        QStringLiteral(R"(^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³]) *(\..*)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto refuse = [&fileName](const QString& why) {
        throw FormatError(
            QStringLiteral("The setup name \"%1\" cannot be stored: %2").arg(fileName, why));
    };
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..") {
        refuse(QStringLiteral("it is no file name"));
    }
    for (const QChar c : fileName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            refuse(QStringLiteral("it holds a control character"));
        }
        if (QStringView(u"\\:<>\"|?*").contains(c)) {
            refuse(QStringLiteral("it holds the character \"%1\"").arg(c));
        }
    }
    if (fileName.endsWith(u'.') || fileName.endsWith(u' ')) {
        refuse(QStringLiteral("it ends with a dot or a blank"));
    }
    if (deviceName.match(fileName).hasMatch()) {
        refuse(QStringLiteral("it is a device name on Windows"));
    }
}

} // namespace torvane
