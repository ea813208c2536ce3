#pragma once

#include <QRectF>

class QPainter;
class QWidget;

// The surface behind a gallery tile or card: the card colour (full when
// lifted, 85 % otherwise) in a rounded rectangle with a hairline border, and
// a soft shadow only while lifted.
namespace TileSurface {

void paint(QPainter& painter, const QRectF& rect, qreal radius, bool lifted, bool dark);
// Gives `widget` the lifted shadow, or takes it away.
void setShadow(QWidget* widget, bool lifted);

} // namespace TileSurface
