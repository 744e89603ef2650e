#include "widgets/linear_progress.h"

#include "widgets/theme.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace torvane::gui {

LinearProgress::LinearProgress(QWidget* parent)
    : QWidget(parent)
    , m_color(colors::primary)
    , m_stripe(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_stripe->setStartValue(0.0);
    m_stripe->setEndValue(1.0);
    m_stripe->setDuration(1800);
    m_stripe->setLoopCount(-1);
    connect(m_stripe, &QVariantAnimation::valueChanged, this, [this](const QVariant& phase) {
        m_phase = phase.toReal();
        update();
    });
}

void LinearProgress::setValue(std::optional<double> value) {
    if (value == m_value) {
        return;
    }
    m_value = value;
    animateWhileUnknown();
    update();
}

void LinearProgress::showEvent(QShowEvent* event) {
    animateWhileUnknown();
    QWidget::showEvent(event);
}

void LinearProgress::hideEvent(QHideEvent* event) {
    m_stripe->stop();
    QWidget::hideEvent(event);
}

void LinearProgress::animateWhileUnknown() {
    if (!m_value && isVisible()) {
        if (m_stripe->state() != QAbstractAnimation::Running) {
            m_stripe->start();
        }
    } else {
        m_stripe->stop();
    }
}

void LinearProgress::setColor(const QColor& color) {
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void LinearProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor track = m_color;
    track.setAlphaF(0.24f);
    painter.fillRect(rect(), track);
    if (m_value) {
        const double fraction = std::clamp(*m_value, 0.0, 1.0);
        painter.fillRect(QRectF(0, 0, width() * fraction, height()), m_color);
        return;
    }
    // A stripe a third as wide as the bar runs from left to right.
    const qreal stripe = width() / 3.0;
    const qreal left = -stripe + m_phase * (width() + stripe);
    painter.fillRect(QRectF(left, 0, stripe, height()), m_color);
}

} // namespace torvane::gui
