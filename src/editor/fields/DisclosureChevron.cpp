#include "DisclosureChevron.h"

#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QPainter>
#include <QWidget>

namespace DisclosureChevron {

void paint(QPainter& painter, const QWidget& on, QPointF centre, int size, bool open) {
    const QPixmap chevron =
        Symbols::pixmap(QStringLiteral("chevron.right"), size,
                        Tokens::tertiaryText(Tokens::isDark(on.palette())), on.devicePixelRatioF());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    if (open)
        painter.rotate(90);
    const qreal half = size / 2.0;
    painter.drawPixmap(QRectF(-half, -half, size, size), chevron, chevron.rect());
    painter.restore();
}

} // namespace DisclosureChevron
