/*
 * Fills and outlines a badge on the caller's painter, whose state is restored afterwards.
 */
#include "look/StatusBadge.h"

#include "look/Tokens.h"

namespace StatusBadge {

void paint(QPainter& p, const QRectF& rect, const QColor& tint) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::withOpacity(tint, 0.10));
    p.drawRoundedRect(rect, 6, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tokens::withOpacity(tint, 0.30), 1.0));
    // The stroke is 1 wide and centred on its path, so insetting by 0.5 keeps it within rect; the
    // radius shrinks to match.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
    p.restore();
}

} // namespace StatusBadge
