#pragma once

#include <QRectF>

class QPainter;

// The surface of the tools window's side columns (the rail, the scratchpad
// panel): the bar material, with the standard divider on the edge that faces
// the page.
namespace PanelSurface {

void paint(QPainter& painter, const QRectF& rect, bool dark, Qt::Edge dividerEdge);

} // namespace PanelSurface
