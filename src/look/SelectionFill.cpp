/*
 * Paints the rounded background of a row, looking up the theme's selection colour when the caller
 * gives none.
 */
#include "SelectionFill.h"

#include "Tokens.h"

#include <QPainter>
#include <QWidget>

void paintSelectionFill(QWidget& row, qreal radius) {
    paintSelectionFill(row, radius, Tokens::selectionFill(Tokens::isDark(row.palette())));
}

void paintSelectionFill(QWidget& row, qreal radius, const QColor& fill) {
    // This painter ends on return, which leaves the row free to open its own.
    QPainter p(&row);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(row.rect()), radius, radius);
}
