#include "ColorDotButton.h"

#include "look/Tokens.h"
#include "model/NamedColors.h"

#include <QEvent>
#include <QPainter>

ColorDotButton::ColorDotButton(const QString& colorName, QWidget* parent)
    : QAbstractButton(parent), m_fill(fillFor(colorName)) {
    setCheckable(true);
    setToolTip(colorName);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(22, 22);
    connect(this, &QAbstractButton::clicked, this, [this] { setChecked(!isChecked()); });
}

QColor ColorDotButton::fillFor(const QString& colorName) {
    const QString hex = NamedColors::hex(colorName).value_or(Tokens::systemGray().name());
    return colorFromHex(hex).value_or(Tokens::systemGray());
}

void ColorDotButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawEllipse(r);
    const qreal ring = isChecked() ? 2 : 1;
    const QColor ringColor = isChecked() ? Tokens::ink(Tokens::isDark(palette())) : Tokens::shade(0.12);
    p.setPen(QPen(ringColor, ring));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

void ColorDotButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
