/*
 * Paints a small clickable label whose colours are looked up at each paint; the selected state is
 * fixed at construction, so a changed choice takes a new chip.
 */
#include "tools/blueprint/pages/FilterChip.h"

#include "look/Tokens.h"

#include <QFontMetrics>
#include <QPainter>

FilterChip::FilterChip(const QString& text, bool selected, QWidget* parent)
    : QAbstractButton(parent), m_selected(selected) {
    setText(text);
    setFont(Tokens::help());
    setCursor(Qt::PointingHandCursor);
}

QSize FilterChip::sizeHint() const {
    const QFontMetrics metrics(font());
    // Text 40 wide and 15 high gives 56 by 21: 8 free at either side, 3 above and below.
    return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 6};
}

void FilterChip::paintEvent(QPaintEvent*) {
    const bool dark = Tokens::isDark(palette());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_selected ? Tokens::selectionFill(dark) : Tokens::chipWell(dark));
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    p.setPen(Tokens::ink(dark));
    p.drawText(rect(), Qt::AlignCenter, text());
}
