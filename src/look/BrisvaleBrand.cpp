/*
 * Supplies two fixed colours and a diagonal gradient between them, in the coordinates of the
 * `rect` given.
 */
#include "look/BrisvaleBrand.h"

namespace BrisvaleBrand {

QColor gradientTop() {
    return QColor(0x38, 0x7F, 0xBF);
}
QColor gradientBottom() {
    return QColor(0x22, 0x60, 0x9A);
}

QLinearGradient gradient(const QRectF& rect) {
    QLinearGradient g(rect.topLeft(), rect.bottomRight());
    g.setColorAt(0, gradientTop());
    g.setColorAt(1, gradientBottom());
    return g;
}

} // namespace BrisvaleBrand
