/*
 * Draws a rounded fill and then a hairline border over it, in a static paint() that works on any
 * painter and restores its state. Colours are chosen while painting, so a palette change only
 * needs a repaint.
 */
#include "look/GlassCard.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>

GlassCard::GlassCard(qreal radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void GlassCard::paint(QPainter& p, const QRectF& rect, qreal radius, bool dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::regularMaterial(dark));
    p.drawRoundedRect(rect, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tokens::cardBorder(dark), 0.5));
    // Moving in by 0.25, half the stroke, puts the line's outer side on the fill's edge.
    p.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    p.restore();
}

void GlassCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), m_radius, Tokens::isDark(palette()));
}

void GlassCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
