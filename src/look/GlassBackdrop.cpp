#include "look/GlassBackdrop.h"

#include "look/Tokens.h"

#include "model/NamedColors.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

QColor hex(const char* text, double opacity = 1.0) {
    return Tokens::withOpacity(colorFromHex(QString::fromLatin1(text)).value_or(Qt::black), opacity);
}

// An elliptical glow fitted to the rectangle: centre and radius are fractions
// of the width and height.
void glow(QPainter& p, const QRectF& r, QPointF centre, double radius, const QColor& color) {
    p.save();
    p.translate(r.topLeft());
    p.scale(r.width(), r.height());
    QRadialGradient g(centre, radius);
    g.setColorAt(0, color);
    QColor clear = color;
    clear.setAlpha(0);
    g.setColorAt(1, clear);
    // Beyond its radius the glow is clear and leaves the pixels as they are, so only the rows
    // and the run from the left edge that it reaches are filled. Each row keeps starting at the
    // left edge: the gradient is worked out along a row from where its run starts, and
    // starting elsewhere could shift a colour by a step.
    const double slack = 2.0 / std::max(1.0, std::min(r.width(), r.height()));
    const double top = std::max(0.0, centre.y() - radius - slack);
    const double bottom = std::min(1.0, centre.y() + radius + slack);
    const double right = std::min(1.0, centre.x() + radius + slack);
    if (bottom > top && right > 0)
        p.fillRect(QRectF(0, top, right, bottom - top), g);
    p.restore();
}

} // namespace

GlassBackdrop::GlassBackdrop(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
}

void GlassBackdrop::paint(QPainter& p, const QRectF& r, bool dark) {
    if (dark) {
        QLinearGradient base(r.topLeft(), r.bottomRight());
        base.setColorAt(0, hex("#122C4C"));
        base.setColorAt(1, hex("#0A1626"));
        p.fillRect(r, base);
        glow(p, r, {0.15, 0.10}, 0.65, hex("#3E8ECA", 0.22));
        glow(p, r, {0.85, 0.90}, 0.60, hex("#22609A", 0.18));
    } else {
        p.fillRect(r, hex("#F2F2F7"));
        glow(p, r, {0.20, 0.20}, 0.60, hex("#007AFF", 0.08));
        glow(p, r, {0.80, 0.80}, 0.60, hex("#AF52DE", 0.06));
    }
}

void GlassBackdrop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, QRectF(rect()), Tokens::isDark(palette()));
}

void GlassBackdrop::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
