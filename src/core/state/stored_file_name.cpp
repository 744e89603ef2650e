#include "state/stored_file_name.h"

#include "net/errors.h"
#include "platform/file_name_key.h"
#include "text/localized_texts.h"

#include <QRegularExpression>

namespace torvane {

QString storedFileName(const QString& indexPath) {
    QString name = indexPath;
    return name.replace(u'/', QStringLiteral("__"));
}

namespace {

// Why a name cannot be stored, in both languages.
struct Why {
    QString english;
    QString french;
};

template <typename... Values>
Why why(const LocalizedText& text, const Values&... values) {
    return {text.english.arg(values...), text.french.arg(values...)};
}

Why why(const LocalizedText& text) {
    return {text.english, text.french};
}

[[noreturn]] void refuse(const QString& fileName, const Why& reason) {
    throw FormatError(texts::setupNameCannotBeStored.english.arg(fileName, reason.english),
                      texts::setupNameCannotBeStored.french.arg(fileName, reason.french));
}

} // namespace

void checkStoredFileName(const QString& fileName) {
    static const QRegularExpression deviceName(
        QStringLiteral(R"(^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³]) *(\..*)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (fileName.isEmpty() || fileName == u"." || fileName == u"..") {
        refuse(fileName, why(texts::setupNameIsNoFileName));
    }
    for (const QChar c : fileName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            refuse(fileName, why(texts::setupNameHoldsControl));
        }
        if (QStringView(u"\\:<>\"|?*").contains(c)) {
            refuse(fileName, why(texts::setupNameHoldsCharacter, QString(c)));
        }
    }
    if (fileName.endsWith(u'.') || fileName.endsWith(u' ')) {
        refuse(fileName, why(texts::setupNameEndsWithDot));
    }
    if (deviceName.match(fileName).hasMatch()) {
        refuse(fileName, why(texts::setupNameIsDevice));
    }
}

void StoredNameClaims::claim(const QString& fileName, const QString& softwareName) {
    checkStoredFileName(fileName);
    const QString key = fileNameKey(fileName);
    if (const auto owner = m_owners.constFind(key); owner != m_owners.constEnd()) {
        refuse(fileName, why(texts::setupNameTaken, *owner));
    }
    m_owners.insert(key, softwareName);
}

} // namespace torvane
