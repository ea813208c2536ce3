#include "SpecBackground.h"

#include "ImageFileCache.h"

#include "model/NamedColors.h"

namespace SpecBackground {

void add(Scene& scene, const QString& role, const QRectF& rect, const std::optional<ConfigValue>& spec,
         const QColor& fallback) {
    const QString t = spec ? spec->displayString().value_or(QString()) : QString();
    SceneItem item;
    item.role = role;
    item.rect = rect;
    if (t.startsWith(u'/')) {
        const QImage image = ImageFileCache::load(t);
        if (!image.isNull()) {
            item.kind = SceneItem::Kind::image;
            item.image = image;
            item.aspect = Qt::KeepAspectRatioByExpanding;
            item.tooltip = t;
            scene.add(item);
            return;
        }
    }
    if (t.startsWith(u'#')) {
        if (const std::optional<QColor> c =
                colorFromHex(NamedColors::resolve(spec, QStringLiteral("#ececee")))) {
            item.fill = *c;
            scene.add(item);
            return;
        }
    }
    if (t == QLatin1String("wallpaper")) {
        item.gradient = SceneItem::Gradient{
            {0, 0}, {1, 1}, {{0, QColor(0x3b, 0x4a, 0x6b)}, {1, QColor(0x8b, 0xa3, 0xc7)}}};
        scene.add(item);
        return;
    }
    item.fill = fallback;
    scene.add(item);
}

} // namespace SpecBackground
