#include "state/stored_file_name.h"

#include "net/errors.h"
#include "platform/file_name_key.h"

#include <QRegularExpression>

namespace torvane {

QString storedFileName(const QString& indexPath) {
    QString name = indexPath;
    return name.replace(u'/', QStringLiteral("__"));
}

namespace {

[[noreturn]] void refuse(const QString& fileName, const QString& why) {
    throw FormatError(
        QStringLiteral("The setup name \"%1\" cannot be stored: %2").arg(fileName, why));
}

} // namespace

void checkStoredFileName(const QString& fileName) {
    static const QRegularExpression deviceName(
        QStringLiteral(R"(^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³]) *(\..*)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..") {
        refuse(fileName, QStringLiteral("it is no file name"));
    }
    for (const QChar c : fileName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            refuse(fileName, QStringLiteral("it holds a control character"));
        }
        if (QStringView(u"\\:<>\"|?*").contains(c)) {
            refuse(fileName, QStringLiteral("it holds the character \"%1\"").arg(c));
        }
    }
    if (fileName.endsWith(u'.') || fileName.endsWith(u' ')) {
        refuse(fileName, QStringLiteral("it ends with a dot or a blank"));
    }
    if (deviceName.match(fileName).hasMatch()) {
        refuse(fileName, QStringLiteral("it is a device name on Windows"));
    }
}

void StoredNameClaims::claim(const QString& fileName, const QString& softwareName) {
    checkStoredFileName(fileName);
    const QString key = fileNameKey(fileName);
    if (const auto owner = m_owners.constFind(key); owner != m_owners.constEnd()) {
        refuse(fileName,
               QStringLiteral("the setup of %1 is stored under the same name").arg(*owner));
    }
    m_owners.insert(key, softwareName);
}

} // namespace torvane
