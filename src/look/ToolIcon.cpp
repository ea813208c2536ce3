/*
 * Paints a symbol centred on a rounded square washed with the same tint. The tint is read from the
 * palette at paint time, so a palette change only needs a repaint.
 */
#include "look/ToolIcon.h"

#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>

ToolIcon::ToolIcon(const QString& symbol, int size, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_size(size) {
    setFixedSize(size, size);
}

void ToolIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    const QColor tint = Tokens::toolIcon(dark);
    const qreal radius = m_size * 0.26;
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::withOpacity(tint, 0.13));
    p.drawRoundedRect(QRectF(0, 0, m_size, m_size), radius, radius);
    // At size 32 the glyph is 17.6 rounded to 18, with an offset of 7 on each side.
    const int glyph = qRound(m_size * 0.55);
    const qreal offset = (m_size - glyph) / 2.0;
    p.drawPixmap(QPointF(offset, offset), Symbols::pixmap(m_symbol, glyph, tint, devicePixelRatioF()));
}

void ToolIcon::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
