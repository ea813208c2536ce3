#include "FieldSurface.h"

#include "look/Tokens.h"

#include <QPainter>

FieldSurface::FieldSurface(ColorFor fill, ColorFor border, qreal radius, QWidget* parent)
    : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_radius(radius) {}

void FieldSurface::setInvalid(bool invalid) {
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    update();
}

void FieldSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    p.setPen(QPen(m_invalid ? Tokens::error() : m_border(dark), 1));
    p.setBrush(m_fill(dark));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}
