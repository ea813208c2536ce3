#include "look/FocusRing.h"

#include "look/Tokens.h"

#include <QPainter>

namespace FocusRing {

bool shows(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

QColor color(bool dark, bool onAccentFill) {
    // An accent ring would vanish into an accent fill: white there.
    return onAccentFill ? Tokens::withOpacity(Qt::white, 0.75)
                        : Tokens::withOpacity(Tokens::accent(dark), 0.5);
}

void paint(QPainter& painter, const QRectF& outline, qreal radius, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 2));
    painter.drawRoundedRect(outline.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1),
                            qMax<qreal>(0, radius - 1));
    painter.restore();
}

} // namespace FocusRing
