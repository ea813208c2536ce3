/*
 * Paints a borderless rounded rectangle over the whole widget. The colour is looked up at each
 * paint, so a palette change needs only a repaint.
 */
#include "look/ChipWell.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>

ChipWell::ChipWell(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void ChipWell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::chipWell(Tokens::isDark(palette())));
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

void ChipWell::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
