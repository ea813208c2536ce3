#include "FieldLineEdit.h"

#include "Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

FieldLineEdit::FieldLineEdit(QWidget* parent) : FieldLineEdit(QString(), false, parent) {}

FieldLineEdit::FieldLineEdit(const QString& placeholder, bool mono, QWidget* parent)
    : QLineEdit(parent), m_mono(mono) {
    setFrame(false);
    setPlaceholderText(placeholder);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // QLineEdit keeps two pixels of its own on each side of the text.
    setTextMargins(horizontalInset - 2, verticalInset - 1, horizontalInset - 2, verticalInset - 1);
    applyLook();
}

void FieldLineEdit::setMono(bool mono) {
    if (m_mono == mono)
        return;
    m_mono = mono;
    applyLook();
    updateGeometry();
}

void FieldLineEdit::setInvalid(bool invalid) {
    if (m_invalid == invalid)
        return;
    m_invalid = invalid;
    update();
}

void FieldLineEdit::setTextIfChanged(const QString& value) {
    if (text() != value)
        setText(value);
}

QColor FieldLineEdit::borderColor() const {
    return m_invalid ? Tokens::error() : Tokens::fieldBorder(Tokens::isDark(palette()));
}

QSize FieldLineEdit::sizeHint() const {
    const QSize base = QLineEdit::sizeHint();
    const int height = fontMetrics().height() + 2 * verticalInset;
    return {base.width(), height};
}

QSize FieldLineEdit::minimumSizeHint() const {
    return {QLineEdit::minimumSizeHint().width(), sizeHint().height()};
}

void FieldLineEdit::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(r, cornerRadius, cornerRadius);
        p.fillPath(shape, Tokens::cardBackground(dark));
        p.setPen(QPen(borderColor(), 1));
        p.drawPath(shape);
    }
    QLineEdit::paintEvent(event);
}

void FieldLineEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyLook();
}

void FieldLineEdit::applyLook() {
    const QFont wanted = m_mono ? Tokens::mono() : Tokens::field();
    if (font() != wanted)
        setFont(wanted);
    const bool dark = Tokens::isDark(palette());
    QPalette p = palette();
    const QColor ink = Tokens::ink(dark);
    const QColor placeholder = Tokens::tertiaryText(dark);
    if (p.color(QPalette::Text) == ink && p.color(QPalette::PlaceholderText) == placeholder &&
        p.color(QPalette::Base) == Qt::transparent)
        return;
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, ink);
    p.setColor(QPalette::PlaceholderText, placeholder);
    p.setColor(QPalette::Disabled, QPalette::Text, Tokens::tertiaryText(dark));
    setPalette(p);
}
