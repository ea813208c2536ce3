#include "ScenePainter.h"

#include "Blur.h"
#include "IconPainter.h"
#include "SceneText.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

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

qint64 shadowPixelCount = 0;

// Past this many pixels along a side, a box's shadow is drawn from a silhouette whose middle
// is only a strip: along a box's straight sides its shadow is the same all the way, so the
// strip is stretched over the middle and a window of any length costs the pixels of its
// ends only.
constexpr int shadowSide = 4096;

// One run of a shadow image's pixels along a side and where it lands, in points.
struct ShadowRun {
    qreal from, length; // in the image's pixels
    qreal to, toLength; // in points from the shadow's edge
};

// The runs along one side: the whole image over the whole length, or its two ends kept as
// drawn and its middle pixel stretched between them.
QList<ShadowRun> shadowRuns(int pixels, qreal length, qreal scale, bool stretched) {
    if (!stretched)
        return {{0, qreal(pixels), 0, length}};
    const int mid = pixels / 2;
    const qreal tail = (pixels - mid - 1) / scale;
    return {{0, qreal(mid), 0, mid / scale},
            {qreal(mid), 1, mid / scale, length - tail - mid / scale},
            {qreal(mid + 1), qreal(pixels - mid - 1), length - tail, tail}};
}

// The blurred silhouette of a shape, kept by its size, shape and blur so that
// every tile of a strip shares one.
void paintShadow(QPainter& p, const SceneItem& item) {
    const SceneItem::Shadow& shadow = *item.shadow;
    qreal scale = deviceScale(p);
    const qreal margin = shadow.radius * 1.5 + 2;
    const bool straightSides = item.shape == SceneItem::Shape::rect ||
                               item.shape == SceneItem::Shape::rounded ||
                               item.shape == SceneItem::Shape::capsule;
    // How far in from each end the corner and the blur change the shadow along a side.
    const qreal corner = item.shape == SceneItem::Shape::rounded ? item.radius
                         : item.shape == SceneItem::Shape::capsule
                             ? qMin(item.rect.width(), item.rect.height()) / 2
                             : 0;
    const qreal ends = corner + 2 * margin + 2;
    const auto stretched = [&](qreal length) {
        return straightSides && (length + 2 * margin) * scale > shadowSide && length > 2 * ends + 4;
    };
    const bool wide = stretched(item.rect.width()), tall = stretched(item.rect.height());
    // Other shapes are not stretched; a huge one gets its shadow at a coarser resolution.
    if (!straightSides) {
        const qreal longest = qMax(item.rect.width(), item.rect.height()) + 2 * margin;
        scale = qMin(scale, 4.0 * shadowSide / qMax<qreal>(1, longest));
    }
    const QRectF local(margin, margin, wide ? 2 * ends + 4 : item.rect.width(),
                       tall ? 2 * ends + 4 : item.rect.height());
    const QSize px(qMax(1, qCeil((local.width() + 2 * margin) * scale)),
                   qMax(1, qCeil((local.height() + 2 * margin) * scale)));
    static QCache<QString, QImage> cache(64 * 1024);
    const QString key = QStringLiteral("%1x%2|%3|%4|%5|%6|%7|%8")
                            .arg(px.width())
                            .arg(px.height())
                            .arg(int(item.shape))
                            .arg(item.radius)
                            .arg(shadow.radius)
                            .arg(shadow.color.rgba())
                            .arg(scale)
                            .arg(int(wide) + 2 * int(tall));
    QImage* image = cache.object(key);
    if (!image) {
        shadowPixelCount += qint64(px.width()) * px.height();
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
                        item.rect.top() - margin + shadow.offset.y(), item.rect.width() + 2 * margin,
                        item.rect.height() + 2 * margin);
    if (!wide && !tall) {
        p.drawImage(target, *image);
        return;
    }
    for (const ShadowRun& x : shadowRuns(image->width(), target.width(), scale, wide))
        for (const ShadowRun& y : shadowRuns(image->height(), target.height(), scale, tall))
            p.drawImage(QRectF(target.left() + x.to, target.top() + y.to, x.toLength, y.toLength), *image,
                        QRectF(x.from, y.from, x.length, y.length));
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

bool same(const QPointF& a, const QPointF& b) {
    return a.x() == b.x() && a.y() == b.y();
}

bool same(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool same(const QPainterPath& a, const QPainterPath& b) {
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element x = a.elementAt(i), y = b.elementAt(i);
        if (x.type != y.type || x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

template <typename T, typename Same>
bool sameOptional(const std::optional<T>& a, const std::optional<T>& b, Same sameValue) {
    return a.has_value() == b.has_value() && (!a || sameValue(*a, *b));
}

// Whether two items put the same pixels on the canvas (their roles and tooltips aside).
bool drawsSame(const SceneItem& a, const SceneItem& b) {
    return a.kind == b.kind && same(a.rect, b.rect) && a.shape == b.shape && a.radius == b.radius &&
           a.fill == b.fill &&
           sameOptional(a.gradient, b.gradient,
                        [](const SceneItem::Gradient& x, const SceneItem::Gradient& y) {
                            return same(x.from, y.from) && same(x.to, y.to) && x.stops == y.stops;
                        }) &&
           a.stroke == b.stroke && a.strokeWidth == b.strokeWidth && a.dashed == b.dashed &&
           sameOptional(a.shadow, b.shadow,
                        [](const SceneItem::Shadow& x, const SceneItem::Shadow& y) {
                            return x.color == y.color && x.radius == y.radius && same(x.offset, y.offset);
                        }) &&
           a.text == b.text && a.font == b.font && a.color == b.color && a.alignment == b.alignment &&
           a.maxLines == b.maxLines && a.linkColor == b.linkColor && a.iconSpec == b.iconSpec &&
           a.accent == b.accent && a.symbolPalette == b.symbolPalette && a.sourceStamp == b.sourceStamp &&
           a.image.cacheKey() == b.image.cacheKey() && a.aspect == b.aspect && a.symbol == b.symbol &&
           a.opacity == b.opacity && a.blur == b.blur && a.opaqueBlur == b.opaqueBlur &&
           a.saturation == b.saturation && a.transform == b.transform &&
           sameOptional(a.clip, b.clip,
                        [](const QPainterPath& x, const QPainterPath& y) { return same(x, y); }) &&
           a.unclipped == b.unclipped;
}

// A blurred item's layer, kept for the next paints of the same item.
struct BlurredLayer {
    SceneItem item;
    bool dark = false;
    qreal scale = 1;
    QImage image;
};

// Blurring is the dearest part of a repaint, and a repaint of any region an
// item reaches draws its whole layer: the last layers are kept, about 64 MB
// of them. Icons are drawn afresh, since their pictures may change under the
// same item (a file edited, a download finished).
constexpr qsizetype layerBudget = 64 * 1024 * 1024;
constexpr int layerCount = 12;

QList<BlurredLayer>& layers() {
    static QList<BlurredLayer> kept;
    return kept;
}

const QImage* keptLayer(const SceneItem& item, bool dark, qreal scale) {
    for (const BlurredLayer& layer : layers())
        if (layer.dark == dark && layer.scale == scale && drawsSame(layer.item, item))
            return &layer.image;
    return nullptr;
}

void keepLayer(const SceneItem& item, bool dark, qreal scale, const QImage& image) {
    QList<BlurredLayer>& kept = layers();
    if (item.kind == SceneItem::Kind::icon || image.sizeInBytes() > layerBudget)
        return;
    kept.append({item, dark, scale, image});
    qsizetype bytes = 0;
    for (const BlurredLayer& layer : kept)
        bytes += layer.image.sizeInBytes();
    while (kept.size() > layerCount || bytes > layerBudget) {
        bytes -= kept.first().image.sizeInBytes();
        kept.removeFirst();
    }
}

// A blurred item is drawn into a layer first, then blurred and laid back.
void paintBlurred(QPainter& p, const SceneItem& item, bool dark) {
    const qreal scale = deviceScale(p);
    const qreal margin = item.opaqueBlur ? 0 : item.blur * 2;
    const QRectF area = item.rect.adjusted(-margin, -margin, margin, margin);
    if (const QImage* kept = keptLayer(item, dark, scale)) {
        p.drawImage(area, *kept);
        return;
    }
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
    keepLayer(item, dark, scale, result);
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

QRectF reach(const SceneItem& item) {
    QRectF r = item.rect;
    if (item.blur > 0.5 || !qFuzzyCompare(item.saturation, 1.0)) {
        // Drawn through a layer of exactly this area.
        const qreal margin = item.opaqueBlur ? 0 : item.blur * 2;
        r = item.rect.adjusted(-margin, -margin, margin, margin);
    } else {
        switch (item.kind) {
        case SceneItem::Kind::box:
            if (item.shadow && item.shadow->color.alpha() > 0) {
                const qreal margin = item.shadow->radius * 1.5 + 2;
                r |= item.rect.adjusted(-margin, -margin, margin, margin).translated(item.shadow->offset);
            } else if (!item.fill.isValid() && !item.gradient &&
                       !(item.stroke.isValid() && item.strokeWidth > 0)) {
                return {};
            }
            break;
        case SceneItem::Kind::text:
            r = SceneText::reach(item.text, item.font, item.rect, item.alignment, item.maxLines);
            break;
        case SceneItem::Kind::icon:
        case SceneItem::Kind::image:
        case SceneItem::Kind::symbol:
        case SceneItem::Kind::spinner:
            break;
        }
    }
    // Round caps and antialiased edges.
    r.adjust(-1, -1, 1, 1);
    if (item.transform)
        r = item.transform->mapRect(r);
    if (item.clip)
        r &= item.clip->boundingRect();
    return r;
}

namespace {

// Past this many changed items one area covering them all is cheaper to draw.
constexpr qsizetype maxAreas = 24;

} // namespace

Change changes(const Scene& before, const Scene& after) {
    Change change;
    if (before.size != after.size || !same(before.clip, after.clip)) {
        change.whole = true;
        return change;
    }
    // Items before the first difference and after the last draw the same
    // pixels where none of those in between reach.
    const QList<SceneItem>& a = before.items;
    const QList<SceneItem>& b = after.items;
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && drawsSame(a[head], b[head]))
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           drawsSame(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
        ++tail;
    auto note = [&](const Scene& scene, const SceneItem& item) {
        QRectF r = reach(item);
        if (!item.unclipped && !scene.clip.isEmpty())
            r &= scene.clip.boundingRect();
        if (!r.isEmpty())
            change.areas.append(r);
    };
    for (qsizetype i = head; i < a.size() - tail; ++i)
        note(before, a[i]);
    for (qsizetype i = head; i < b.size() - tail; ++i)
        note(after, b[i]);
    if (change.areas.size() > maxAreas) {
        QRectF all;
        for (const QRectF& r : std::as_const(change.areas))
            all |= r;
        change.areas = {all};
    }
    return change;
}

QRegion region(const Change& change, const QTransform& toPixels) {
    QRegion out;
    if (change.whole)
        return out;
    for (const QRectF& area : change.areas)
        out |= toPixels.mapRect(area).toAlignedRect().adjusted(-2, -2, 2, 2);
    return out;
}

void update(QWidget& widget, const Change& change, const QTransform& toWidget) {
    if (change.whole) {
        widget.update();
        return;
    }
    if (const QRegion pixels = region(change, toWidget); !pixels.isEmpty())
        widget.update(pixels);
}

void stampSources(Scene& scene) {
    for (SceneItem& item : scene.items)
        if (item.kind == SceneItem::Kind::icon)
            item.sourceStamp = IconPainter::sourceStamp(item.iconSpec);
}

qint64 shadowPixels() {
    return shadowPixelCount;
}

void paint(QPainter& painter, const Scene& scene, bool dark, const QRectF& area) {
    QRectF visible = area;
    if (painter.hasClipping())
        visible = visible.isNull() ? painter.clipBoundingRect() : visible & painter.clipBoundingRect();
    // Two device pixels, in points: how far past its reach an item's
    // antialiased edge may still colour a pixel.
    const qreal slack = 2 / deviceScale(painter);
    // The scene's clip is set once for each run of clipped items, and only from
    // the first one it can cut.
    bool clipping = false;
    for (const SceneItem& item : scene.items) {
        const QRectF r = reach(item);
        if (r.isEmpty())
            continue;
        QRectF covered = r.adjusted(-slack, -slack, slack, slack);
        if (!visible.isNull())
            covered &= visible;
        if (covered.isEmpty())
            continue;
        const bool clipped = !scene.clip.isEmpty() && !item.unclipped;
        if (clipped && !clipping && !scene.clip.contains(covered)) {
            painter.save();
            painter.setClipPath(scene.clip, Qt::IntersectClip);
            clipping = true;
        } else if (!clipped && clipping) {
            painter.restore();
            clipping = false;
        }
        paintItem(painter, item, dark);
    }
    if (clipping)
        painter.restore();
}

} // namespace ScenePainter
