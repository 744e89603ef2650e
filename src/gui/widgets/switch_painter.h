#pragma once

#include <QRectF>

class QKeyEvent;
class QPainter;

namespace torvane::gui {

// How a row's switch looks.
struct SwitchLook {
    bool on = false;
    bool enabled = true;
    // Drawn in the attention colour when on: an included software unlocked with Control.
    bool forced = false;
    // Ringed in the window's blue: its row has the keyboard focus.
    bool focused = false;
};

// The area of a row's switch, at the row's right end; presses inside it toggle the switch.
QRectF switchArea(const QRectF& row);

// Whether a key press toggles the focused row's switch: Space or Enter.
bool isSwitchKey(const QKeyEvent& event);

// Draws the switch centred in `area`.
void paintSwitch(QPainter& painter, const QRectF& area, const SwitchLook& look);

} // namespace torvane::gui
