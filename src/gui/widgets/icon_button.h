#pragma once

#include "widgets/material_icons.h"
#include "widgets/round_button.h"

namespace torvane::gui {

// A round, flat button showing one glyph of size 20, white on the blue caption bar by default,
// with an optional red dot over its top-right corner. Its focus ring is in the glyph's colour,
// which stands out on the blue bar where the window's blue would not.
class IconButton : public RoundButton {
    Q_OBJECT
public:
    explicit IconButton(MaterialIcon icon, QWidget* parent = nullptr);

    void setIconColors(const QColor& enabled, const QColor& disabled);
    void setBadge(bool shown);
    bool hasBadge() const { return m_badge; }

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MaterialIcon m_icon;
    QColor m_enabledColor{Qt::white};
    QColor m_disabledColor{255, 255, 255, 97};
    bool m_badge = false;
};

} // namespace torvane::gui
