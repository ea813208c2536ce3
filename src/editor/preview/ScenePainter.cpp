#include "ScenePainter.h"

#include "Blur.h"
#include "IconPainter.h"
#include "SceneText.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

using IconPainter::deviceScale;

QBrush brushFor(const SceneItem& item, const QRectF& r) {
    if (item.gradient) {
        QLinearGradient g(
            r.left() + item.gradient->from.x() * r.width(), r.top() + item.gradient->from.y() * r.height(),
            r.left() + item.gradient->to.x() * r.width(), r.top() + item.gradient->to.y() * r.height());
        for (const auto& [at, color] : item.gradient->stops)
            g.setColorAt(at, color);
        return g;
    }
    return item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush);
}

// The blurred silhouette of a shape, kept by its size, shape and blur so that
// every tile of a strip shares one.
void paintShadow(QPainter& p, const SceneItem& item) {
    const SceneItem::Shadow& shadow = *item.shadow;
    const qreal scale = deviceScale(p);
    const qreal margin = shadow.radius * 1.5 + 2;
    const QRectF local(margin, margin, item.rect.width(), item.rect.height());
    const QSize px(qMax(1, qCeil((local.width() + 2 * margin) * scale)),
                   qMax(1, qCeil((local.height() + 2 * margin) * scale)));
    static QCache<QString, QImage> cache(64 * 1024);
    const QString key = QStringLiteral("%1x%2|%3|%4|%5|%6|%7")
                            .arg(px.width())
                            .arg(px.height())
                            .arg(int(item.shape))
                            .arg(item.radius)
                            .arg(shadow.radius)
                            .arg(shadow.color.rgba())
                            .arg(scale);
    QImage* image = cache.object(key);
    if (!image) {
        QImage silhouette(px, QImage::Format_ARGB32_Premultiplied);
        silhouette.fill(Qt::transparent);
        {
            QPainter sp(&silhouette);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.scale(scale, scale);
            sp.setPen(Qt::NoPen);
            sp.setBrush(shadow.color);
            sp.drawPath(ScenePainter::outline(item, local));
        }
        image = new QImage(Blur::blurred(silhouette, shadow.radius * scale));
        cache.insert(key, image, qMax(1, int(image->sizeInBytes() / 1024)));
    }
    const QRectF target(item.rect.left() - margin + shadow.offset.x(),
                        item.rect.top() - margin + shadow.offset.y(), local.width() + 2 * margin,
                        local.height() + 2 * margin);
    p.drawImage(target, *image);
}

void paintBox(QPainter& p, const SceneItem& item) {
    if (item.shadow && item.shadow->color.alpha() > 0)
        paintShadow(p, item);
    const QPainterPath path = ScenePainter::outline(item, item.rect);
    const QBrush brush = brushFor(item, item.rect);
    if (brush.style() != Qt::NoBrush)
        p.fillPath(path, brush);
    if (item.stroke.isValid() && item.strokeWidth > 0) {
        const qreal w = item.strokeWidth;
        SceneItem inner = item;
        inner.radius = qMax<qreal>(0, item.radius - w / 2);
        QPen pen(item.stroke, w);
        if (item.dashed) {
            pen.setDashPattern({3 / w, 3 / w});
            pen.setCapStyle(Qt::FlatCap);
        }
        p.strokePath(ScenePainter::outline(inner, item.rect.adjusted(w / 2, w / 2, -w / 2, -w / 2)), pen);
    }
}

void paintImage(QPainter& p, const SceneItem& item) {
    if (item.image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (item.aspect == Qt::IgnoreAspectRatio) {
        p.drawImage(item.rect, item.image);
        return;
    }
    QSizeF s = item.image.size();
    s.scale(item.rect.size(), item.aspect);
    const QRectF target(item.rect.center().x() - s.width() / 2, item.rect.center().y() - s.height() / 2,
                        s.width(), s.height());
    p.save();
    p.setClipRect(item.rect, Qt::IntersectClip);
    p.drawImage(target, item.image);
    p.restore();
}

// Scales each pixel's distance from its grey by `factor`.
void saturate(QImage& image, qreal factor) {
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            const int a = qAlpha(c);
            const double grey = 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
            auto channel = [&](int v) { return qBound(0, qRound(grey + (v - grey) * factor), a); };
            row[x] = qRgba(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)), a);
        }
    }
}

// A blurred item is drawn into a layer first, then blurred and laid back.
void paintBlurred(QPainter& p, const SceneItem& item, bool dark) {
    const qreal scale = deviceScale(p);
    const qreal margin = item.opaqueBlur ? 0 : item.blur * 2;
    const QRectF area = item.rect.adjusted(-margin, -margin, margin, margin);
    QImage layer(QSize(qMax(1, qCeil(area.width() * scale)), qMax(1, qCeil(area.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.scale(scale, scale);
        lp.translate(-area.topLeft());
        SceneItem sharp = item;
        sharp.blur = 0;
        sharp.saturation = 1;
        sharp.transform.reset();
        sharp.clip.reset();
        sharp.opacity = 1;
        ScenePainter::paintItem(lp, sharp, dark);
    }
    QImage result = item.blur > 0.5 ? Blur::blurred(layer, item.blur * scale, item.opaqueBlur) : layer;
    if (!qFuzzyCompare(item.saturation, 1.0))
        saturate(result, item.saturation);
    p.drawImage(area, result);
}

} // namespace

namespace ScenePainter {

QPainterPath outline(const SceneItem& item, const QRectF& r) {
    QPainterPath path;
    switch (item.shape) {
    case SceneItem::Shape::rect:
        path.addRect(r);
        break;
    case SceneItem::Shape::rounded:
        path.addRoundedRect(r, item.radius, item.radius);
        break;
    case SceneItem::Shape::capsule: {
        const qreal rr = qMin(r.width(), r.height()) / 2;
        path.addRoundedRect(r, rr, rr);
        break;
    }
    case SceneItem::Shape::ellipse:
        path.addEllipse(r);
        break;
    case SceneItem::Shape::triangle:
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(QPointF(r.center().x(), r.bottom()));
        path.closeSubpath();
        break;
    }
    return path;
}

void paintItem(QPainter& p, const SceneItem& item, bool dark) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (item.clip)
        p.setClipPath(*item.clip, Qt::IntersectClip);
    if (item.transform)
        p.setTransform(*item.transform, true);
    if (item.opacity < 1)
        p.setOpacity(p.opacity() * item.opacity);
    if (item.blur > 0.5 || !qFuzzyCompare(item.saturation, 1.0)) {
        paintBlurred(p, item, dark);
        p.restore();
        return;
    }
    switch (item.kind) {
    case SceneItem::Kind::box:
        paintBox(p, item);
        break;
    case SceneItem::Kind::text:
        SceneText::draw(p, item.text, item.font, item.color, item.linkColor, item.rect, item.alignment,
                        item.maxLines);
        break;
    case SceneItem::Kind::icon:
        IconPainter::paint(p, item.rect, item.iconSpec, {item.accent, item.symbolPalette, dark});
        break;
    case SceneItem::Kind::image:
        paintImage(p, item);
        break;
    case SceneItem::Kind::symbol:
        IconPainter::paintSymbol(p, item.rect, item.symbol, item.color);
        break;
    case SceneItem::Kind::spinner:
        IconPainter::paintSpinner(p, item.rect, item.color);
        break;
    }
    p.restore();
}

void paint(QPainter& painter, const Scene& scene, bool dark) {
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    for (const SceneItem& item : scene.items) {
        if (!visible.isNull() && !item.transform) {
            const qreal reach = (item.shadow ? item.shadow->radius * 2 + 20 : 0) + item.blur * 2;
            if (!item.rect.adjusted(-reach, -reach, reach, reach).intersects(visible))
                continue;
        }
        if (!scene.clip.isEmpty() && !item.unclipped) {
            painter.save();
            painter.setClipPath(scene.clip, Qt::IntersectClip);
            paintItem(painter, item, dark);
            painter.restore();
        } else {
            paintItem(painter, item, dark);
        }
    }
}

} // namespace ScenePainter
