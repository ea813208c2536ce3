#include "app/PobbinHead.h"

#include <QPainter>
#include <QPainterPath>

const QColor PobbinHead::navy = QColor(0x16, 0x3A, 0x5C);
const QColor PobbinHead::blue = QColor(0x2A, 0x86, 0xC8);
const QColor PobbinHead::shell = QColor(0xC5, 0xCE, 0xD8);
const QColor PobbinHead::ear = QColor(0x8E, 0x95, 0x9E);

namespace {

QPen pen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::FlatCap) {
    QPen p(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    p.setMiterLimit(10);
    return p;
}

void filledAndStroked(QPainter& painter, const QPainterPath& path, const QColor& fill, const QPen& stroke) {
    painter.fillPath(path, fill);
    painter.strokePath(path, stroke);
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

void PobbinHead::paint(QPainter& painter, const QRectF& frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(frame.topLeft());
    painter.scale(frame.width() / designWidth, frame.height() / designHeight);

    QPainterPath arcs;
    arcs.moveTo(68, 34);
    arcs.quadTo(100, 8, 132, 34);
    arcs.moveTo(80, 46);
    arcs.quadTo(100, 29, 120, 46);
    arcs.moveTo(90, 57);
    arcs.quadTo(100, 46, 110, 57);
    painter.strokePath(arcs, pen(blue, 8, Qt::RoundCap));

    QPainterPath stem;
    stem.moveTo(100, 66);
    stem.lineTo(100, 82);
    painter.strokePath(stem, pen(navy, 6));

    QPainterPath ball;
    ball.addEllipse(QRectF(92, 58, 16, 16));
    filledAndStroked(painter, ball, blue, pen(navy, 4));

    filledAndStroked(painter, roundedRect(QRectF(20, 112, 28, 52), 13), ear, pen(navy, 6));
    filledAndStroked(painter, roundedRect(QRectF(152, 112, 28, 52), 13), ear, pen(navy, 6));
    filledAndStroked(painter, roundedRect(QRectF(36, 82, 128, 112), 48), shell, pen(navy, 7));

    QPainterPath highlight;
    highlight.moveTo(52, 120);
    highlight.cubicTo(52, 106, 60, 96, 70, 92);
    QColor white(Qt::white);
    white.setAlphaF(0.8);
    painter.strokePath(highlight, pen(white, 6, Qt::RoundCap));

    QPainterPath eyes;
    eyes.setFillRule(Qt::WindingFill);
    eyes.addEllipse(QRectF(74, 115, 20, 26));
    eyes.addEllipse(QRectF(118, 115, 20, 26));
    painter.fillPath(eyes, navy);

    painter.restore();
}
