#pragma once

#include "SceneItem.h"

#include <QList>
#include <QPainterPath>
#include <QSizeF>

// A mock-up as laid-out items, back to front, in its own points.
struct Scene {
    QSizeF size;
    QList<SceneItem> items;
    // The outline every item is clipped to (a window's rounded corners); empty: none.
    QPainterPath clip;

    SceneItem& add(SceneItem item) {
        items.append(std::move(item));
        return items.last();
    }
    // The first item with exactly this role, or nullptr.
    const SceneItem* find(const QString& role) const;
    // Every item whose role begins with `prefix`, in drawing order.
    QList<const SceneItem*> all(const QString& prefix) const;
    // The topmost item with a role beginning with `prefix` that contains the point.
    const SceneItem* hit(const QPointF& point, const QString& prefix) const;
};
