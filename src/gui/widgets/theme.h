#pragma once

#include <QColor>

class QScrollBar;

namespace torvane::gui {

// The colours of the window: a blue theme, orange for what needs the user's attention.
namespace colors {
inline const QColor primary{0x21, 0x96, 0xF3};
inline const QColor primaryDark{0x19, 0x76, 0xD2};
inline const QColor paleBlue{0xBB, 0xDE, 0xFB};
inline const QColor attention{0xEC, 0x64, 0x1A};
// The attention colour blended 20 % toward black: the thumb of a forced switch.
inline const QColor attentionDark{0xBC, 0x50, 0x14};
inline const QColor updateDot{0xD1, 0x2F, 0x2A};
inline const QColor errorText{0xD3, 0x2F, 0x2F};
inline const QColor panel{0xFA, 0xFA, 0xFA};
inline const QColor secondaryText{0x75, 0x75, 0x75};
inline const QColor primaryText{0, 0, 0, 0xDE};
inline const QColor defaultIcon{0, 0, 0, 0x8A};
inline const QColor divider{0, 0, 0, 0x1F};
} // namespace colors

// Fusion with a blue palette, white tooltips on dark grey and a text cursor 2 pixels wide.
void applyTheme();

// A thin scrollbar without arrows, for the lists.
void styleScrollBar(QScrollBar* scrollBar);

} // namespace torvane::gui
