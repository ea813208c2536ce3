#pragma once

#include "Scene.h"

class QPainter;

// Draws a Scene in the painter's current coordinates (one unit = one point of
// the mock-up); the caller scales the painter to fit the pane.
namespace ScenePainter {
void paint(QPainter& painter, const Scene& scene, bool dark);
void paintItem(QPainter& painter, const SceneItem& item, bool dark);
// The outline of a box item's shape.
QPainterPath outline(const SceneItem& item, const QRectF& rect);
} // namespace ScenePainter
