#pragma once

#include "Scene.h"

#include <QList>
#include <QRectF>

class QPainter;
class QRegion;
class QTransform;
class QWidget;

// Draws a Scene in the painter's current coordinates (one unit = one point of
// the mock-up); the caller scales the painter to fit the pane.
namespace ScenePainter {
// `area`, when given, is the part to be drawn, in scene points: items outside it are skipped.
void paint(QPainter& painter, const Scene& scene, bool dark, const QRectF& area = {});
void paintItem(QPainter& painter, const SceneItem& item, bool dark);
// How many pixels of shadow images have been made so far, all items together: what drawing
// shadows costs in memory, for tests and benchmarks.
qint64 shadowPixels();
// The outline of a box item's shape.
QPainterPath outline(const SceneItem& item, const QRectF& rect);

// Where an item can put paint, in scene points, within its own clip but not the
// scene's; antialiased edges may reach up to a device pixel further.
QRectF reach(const SceneItem& item);

// What has to be drawn again when `after` replaces `before` in the same place
// and appearance: nothing, the areas (in scene points) of the items that
// differ, or the whole scene.
struct Change {
    bool whole = false;
    QList<QRectF> areas;
    bool none() const { return !whole && areas.isEmpty(); }
};
Change changes(const Scene& before, const Scene& after);

// The pixels the change's areas cover once mapped by `toPixels`, with room for
// antialiased edges; empty for a whole change.
QRegion region(const Change& change, const QTransform& toPixels);
// Marks what the change covers of a widget that draws the scene through `toWidget`.
void update(QWidget& widget, const Change& change, const QTransform& toWidget);

// Notes the state of the picture files the scene's icons are read from when
// drawn, so that changes() sees an edited file as a changed item.
void stampSources(Scene& scene);
} // namespace ScenePainter
