/*
 * Draws one centred line of text over an optional rounded fill. The colours are kept as functions
 * of the dark flag and called while painting, so a palette change needs no more than the repaint
 * that changeEvent asks for. paintEvent lays the surface down first, through a virtual method that
 * a subclass can replace, and then the text.
 */
#include "look/Pill.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

Pill::Pill(const QString& text, const QFont& font, QSize padding, QWidget* parent)
    : QAbstractButton(parent), m_padding(padding) {
    setText(text);
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Pill::setColors(ColorFor fill, ColorFor text) {
    m_fill = std::move(fill);
    m_text = std::move(text);
    update();
}

QColor Pill::fillColor() const {
    return m_fill ? m_fill(Tokens::isDark(palette())) : QColor(Qt::transparent);
}

QColor Pill::textColor() const {
    return m_text ? m_text(Tokens::isDark(palette())) : Tokens::ink(Tokens::isDark(palette()));
}

QSize Pill::sizeHint() const {
    const QFontMetricsF fm(font());
    // The padding already counts both sides, so it is added once: text 30 × 14 with padding 16 × 6
    // gives 46 × 20.
    return {qCeil(fm.horizontalAdvance(text())) + m_padding.width(), qCeil(fm.height()) + m_padding.height()};
}

void Pill::markAsState() {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Pill::paintSurface(QPainter& p, const QRectF& rect) {
    if (!m_fill)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(rect, 6, 6);
}

void Pill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintSurface(p, QRectF(rect()));
    // Pen and font are set after paintSurface, which shares this painter and may leave it with no
    // pen; the text would then not show.
    p.setPen(textColor());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void Pill::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}
