#include "catalogue/software.h"

#include <QRegularExpression>

namespace torvane {

namespace {

const QRegularExpression& modifierPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(\[([^\[\]]+)\])"));
    return pattern;
}

} // namespace

Software::Software(QString name, std::optional<QString> indexPath, QStringList packs)
    : name(std::move(name))
    , indexPath(std::move(indexPath))
    , packs(std::move(packs)) {}

QStringList Software::getModifiers(const QString& rawName) {
    QStringList modifiers;
    for (const QRegularExpressionMatch& match : modifierPattern().globalMatch(rawName)) {
        modifiers.append(match.captured(1).trimmed().toLower());
    }
    return modifiers;
}

QString Software::getSoftwareNameFromRaw(const QString& rawName) {
    QString name = rawName;
    return name.remove(modifierPattern()).trimmed();
}

bool Software::isIncludedInto(const QString& pack) const {
    return packs.contains(pack);
}

bool Software::isIncludedIntoAny(const QStringList& candidates) const {
    return std::any_of(candidates.begin(), candidates.end(),
                       [this](const QString& pack) { return isIncludedInto(pack); });
}

QString Software::toString() const {
    QString text = QLatin1Char('\'') + name + QStringLiteral("' (") +
                   (indexPath ? QStringLiteral("Found at '") + *indexPath + QLatin1Char('\'')
                              : QStringLiteral("Not found")) +
                   QLatin1Char(')');
    if (!packs.isEmpty()) {
        text += QStringLiteral(" in packs : ") + packs.join(QStringLiteral(", "));
    }
    return text;
}

} // namespace torvane
