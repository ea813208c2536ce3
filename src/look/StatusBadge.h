#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

// The tinted badge surface: the tint at 10 % filling a rounded rectangle of
// radius 6, its border in the tint at 30 %, 1 point, inside the edge.
namespace StatusBadge {
void paint(QPainter& painter, const QRectF& rect, const QColor& tint);
}
