#include "PanelSurface.h"

#include "look/Tokens.h"

#include <QPainter>

namespace PanelSurface {

void paint(QPainter& p, const QRectF& rect, bool dark, Qt::Edge dividerEdge) {
    p.save();
    p.fillRect(rect, Tokens::regularMaterial(dark));
    const qreal x = dividerEdge == Qt::RightEdge ? rect.right() - 0.5 : rect.left() + 0.5;
    p.setPen(QPen(Tokens::fieldBorder(dark), 1));
    p.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    p.restore();
}

} // namespace PanelSurface
