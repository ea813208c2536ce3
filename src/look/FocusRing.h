#pragma once

#include <QColor>
#include <QRectF>
#include <Qt>

class QPainter;

// The ring a control draws while it has the keyboard's focus: the accent at
// half strength (white on a filled accent), 2 points wide, inside the
// control's outline. Focus a click gave is not shown.
namespace FocusRing {

// Whether focus that came for `reason` is shown.
bool shows(Qt::FocusReason reason);
QColor color(bool dark, bool onAccentFill = false);
// The ring just inside the rounded rectangle `outline`.
void paint(QPainter& painter, const QRectF& outline, qreal radius, const QColor& color);

} // namespace FocusRing
