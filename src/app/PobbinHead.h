#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The mascot's head: a grey shell with two ears, two eyes, an antenna and three
// signal arcs, drawn in a 200 × 220 design space scaled to the frame.
class PobbinHead {
public:
    static const QColor navy;  // outlines, antenna stem, eyes
    static const QColor blue;  // signal arcs, antenna ball
    static const QColor shell; // the head shell
    static const QColor ear;   // the ears

    static constexpr double designWidth = 200.0;
    static constexpr double designHeight = 220.0;

    static void paint(QPainter& painter, const QRectF& frame);
};
