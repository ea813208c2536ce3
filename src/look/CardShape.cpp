/*
 * Fills and strokes the same path, so both share one edge. The painter's antialiasing and pen stay
 * changed for the caller.
 */
#include "look/CardShape.h"

#include <QPainter>
#include <QPainterPath>

void paintCardShape(QPainter& p, const QRect& area, double radius, const QColor& fill, const QColor& border) {
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(shape, fill);
    p.setPen(QPen(border, 1));
    p.drawPath(shape);
}
