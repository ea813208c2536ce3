#include "PreflightExportSheetCard.h"

#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>

SheetCard::SheetCard(qreal radius, ColorFor fill, ColorFor border, qreal borderWidth, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(std::move(fill)), m_border(std::move(border)),
      m_borderWidth(borderWidth) {}

void SheetCard::setBorder(ColorFor border) {
    m_border = std::move(border);
    update();
}

QColor SheetCard::borderColor() const {
    return m_border(Tokens::isDark(palette()));
}

void SheetCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    const qreal inset = m_borderWidth / 2;
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(m_border(dark), m_borderWidth));
    p.setBrush(m_fill(dark));
    p.drawRoundedRect(r, m_radius - inset, m_radius - inset);
}

void SheetCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
