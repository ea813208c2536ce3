/*
 * Paints an antialiased circle that fills a fixed square, so the widget's side is the diameter; a
 * new colour needs only a repaint.
 */
#include "look/Dot.h"

#include <QPainter>

Dot::Dot(const QColor& color, int diameter, QWidget* parent) : QWidget(parent), m_color(color) {
    setFixedSize(diameter, diameter);
}

void Dot::setColor(const QColor& color) {
    m_color = color;
    update();
}

void Dot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(rect()));
}
