#pragma once

#include <QtGlobal>

class QColor;
class QWidget;

// The rounded fill behind a selected row (a server in a picker, a profile in a list, a tool
// in the rail): the whole widget, antialiased, no border. Call it first in the row's
// paintEvent; the colour is the kit's selection fill unless the row gives its own.
void paintSelectionFill(QWidget& row, qreal radius);
void paintSelectionFill(QWidget& row, qreal radius, const QColor& fill);
