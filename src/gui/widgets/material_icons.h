#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

class QPainter;
class QRectF;

namespace torvane::gui {

// Glyphs of the Material Icons font compiled into the window, by their code points.
enum class MaterialIcon : char16_t {
    block = 0xe14b,
    close = 0xe5cd,
    download = 0xf090,
    folderOpen = 0xe2c8,
    info = 0xe88e,
    link = 0xe157,
    lock = 0xe897,
    lockOpen = 0xe898,
    notInterested = 0xe033,
    notificationImportant = 0xe004,
    person = 0xe7fd,
    refresh = 0xe5d5,
    search = 0xe8b6,
    systemUpdate = 0xe62a,
    warning = 0xe002,
    wifiOff = 0xe648,
};

// The icon font at a pixel size.
QFont iconFont(int pixelSize);

// Draws the glyph centred in `box`, `pixelSize` high.
void paintIcon(QPainter& painter, const QRectF& box, MaterialIcon icon, const QColor& color,
               int pixelSize);

// The glyph as a square pixmap of `pixelSize`, for labels.
QPixmap iconPixmap(MaterialIcon icon, const QColor& color, int pixelSize);

} // namespace torvane::gui
