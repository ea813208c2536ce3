#include "TileSurface.h"

#include "look/Tokens.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QWidget>

namespace TileSurface {

void paint(QPainter& p, const QRectF& rect, qreal radius, bool lifted, bool dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::withOpacity(Tokens::cardBackground(dark), lifted ? 1.0 : 0.85));
    p.drawRoundedRect(rect, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tokens::fieldBorder(dark), 0.5));
    p.drawRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    p.restore();
}

void setShadow(QWidget* widget, bool lifted) {
    if (!lifted) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setColor(Tokens::shade(0.08));
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    widget->setGraphicsEffect(shadow);
}

} // namespace TileSurface
