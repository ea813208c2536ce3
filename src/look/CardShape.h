#pragma once

class QColor;
class QPainter;
class QRect;

// The surface most controls and cards draw: `area` (a widget's rect) as a rounded shape
// filled with `fill` under a 1-point `border`, inset half a point so the line stays sharp.
void paintCardShape(QPainter& p, const QRect& area, double radius, const QColor& fill, const QColor& border);
