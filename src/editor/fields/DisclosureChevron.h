#pragma once

#include <QPointF>

class QPainter;
class QWidget;

// The chevron of a collapsible header: "chevron.right" in the tertiary colour,
// turned to point down while open, centred on `centre`.
namespace DisclosureChevron {
void paint(QPainter& painter, const QWidget& on, QPointF centre, int size, bool open);
}
