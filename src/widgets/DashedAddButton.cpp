#include "DashedAddButton.h"

#include "Tokens.h"

#include <QPainter>
#include <QPainterPath>

DashedAddButton::DashedAddButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::system(12));
    setTitle(title);
}

void DashedAddButton::setTitle(const QString& title) {
    setText(title);
    setObjectName(QStringLiteral("add.") + title);
    updateGeometry();
    update();
}

QSize DashedAddButton::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 20, fm.height() + 10};
}

void DashedAddButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    const QColor tint = Tokens::accent(dark);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, 6, 6);
    if (m_hover || isDown())
        p.fillPath(shape, Tokens::withOpacity(tint, isDown() ? 0.16 : 0.08));
    QPen pen(Tokens::withOpacity(tint, 0.6), 1, Qt::CustomDashLine);
    pen.setDashPattern({4, 3});
    p.setPen(pen);
    p.drawPath(shape);
    p.setPen(tint);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void DashedAddButton::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DashedAddButton::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
