#include "widgets/material_icons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace torvane::gui {

namespace {

QString fontFamily() {
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

} // namespace

QFont iconFont(int pixelSize) {
    QFont font(fontFamily());
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintIcon(QPainter& painter, const QRectF& box, MaterialIcon icon, const QColor& color,
               int pixelSize) {
    painter.save();
    painter.setFont(iconFont(pixelSize));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, QString(QChar(static_cast<char16_t>(icon))));
    painter.restore();
}

QPixmap iconPixmap(MaterialIcon icon, const QColor& color, int pixelSize) {
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintIcon(painter, QRectF(0, 0, pixelSize, pixelSize), icon, color, pixelSize);
    return pixmap;
}

} // namespace torvane::gui
