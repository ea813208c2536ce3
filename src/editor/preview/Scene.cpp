#include "Scene.h"

const SceneItem* Scene::find(const QString& role) const {
    for (const SceneItem& item : items)
        if (item.role == role)
            return &item;
    return nullptr;
}

QList<const SceneItem*> Scene::all(const QString& prefix) const {
    QList<const SceneItem*> out;
    for (const SceneItem& item : items)
        if (item.role.startsWith(prefix))
            out.append(&item);
    return out;
}

const SceneItem* Scene::hit(const QPointF& point, const QString& prefix) const {
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (!it->role.startsWith(prefix))
            continue;
        const QRectF r = it->transform ? it->transform->mapRect(it->rect) : it->rect;
        if (r.contains(point))
            return &*it;
    }
    return nullptr;
}
