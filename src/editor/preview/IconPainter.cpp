#include "IconPainter.h"

#include "AppBundleIcon.h"
#include "IconSource.h"
#include "ImageFileCache.h"
#include "RemoteImageCache.h"

#include "look/Symbols.h"
#include "look/Tokens.h"
#include "model/NamedColors.h"

#include <QCache>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

void tile(QPainter& p, const QRectF& r, const QString& text, const QColor& from, const QColor& to,
          qreal scale) {
    const qreal size = r.width();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r, 0.22 * size, 0.22 * size);
    QFont f = Tokens::system(qMax(1, qRound(scale * size)), QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

void symbolWithPadding(QPainter& p, const QRectF& r, const QString& name, const QColor& color, qreal padding,
                       const std::optional<QColor>& secondary = std::nullopt) {
    const qreal inset = padding * r.width();
    IconPainter::paintSymbol(p, r.adjusted(inset, inset, -inset, -inset), name, color, secondary);
}

void clippedImage(QPainter& p, const QRectF& r, const QImage& image) {
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, 0.18 * r.width(), 0.18 * r.width());
    p.setClipPath(clip, Qt::IntersectClip);
    IconPainter::paintFitted(p, r, image);
    p.restore();
}

} // namespace

namespace IconPainter {

qreal deviceScale(const QPainter& painter) {
    const QTransform t = painter.combinedTransform();
    const qreal s = std::sqrt(t.m11() * t.m11() + t.m12() * t.m12());
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return qMax(0.05, s) * dpr;
}

void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                 const std::optional<QColor>& secondary) {
    static QCache<QString, QPixmap> cache(200);
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0)
        return;
    const int px = qMax(1, qRound(side * deviceScale(painter)));
    const QString key = name + u'|' + QString::number(px) + u'|' + QString::number(color.rgba(), 16) + u'|' +
                        (secondary ? QString::number(secondary->rgba(), 16) : QString());
    QPixmap* pixmap = cache.object(key);
    if (!pixmap) {
        pixmap = new QPixmap(secondary ? Symbols::palettePixmap(name, px, color, *secondary, 1.0)
                                       : Symbols::pixmap(name, px, color, 1.0));
        cache.insert(key, pixmap);
    }
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, *pixmap, QRectF(pixmap->rect()));
    painter.restore();
}

void paintSpinner(QPainter& painter, const QRectF& rect, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = rect.center();
    const qreal outer = qMin(rect.width(), rect.height()) / 2, inner = outer * 0.45;
    for (int i = 0; i < 8; ++i) {
        QColor tone = color;
        tone.setAlphaF(float(color.alphaF() * (0.25 + 0.75 * i / 7.0)));
        const qreal angle = M_PI / 4 * i;
        QPen pen(tone, qMax(0.5, outer * 0.26), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(
            QPointF(c.x() + inner * std::cos(angle), c.y() + inner * std::sin(angle)),
            QPointF(c.x() + outer * 0.9 * std::cos(angle), c.y() + outer * 0.9 * std::sin(angle)));
    }
    painter.restore();
}

void paintFitted(QPainter& painter, const QRectF& rect, const QImage& image) {
    if (image.isNull())
        return;
    QSizeF s = image.size();
    s.scale(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.center().x() - s.width() / 2, rect.center().y() - s.height() / 2, s.width(),
                        s.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

qint64 sourceStamp(const QString& spec) {
    switch (IconSource::choose(spec)) {
    case IconSource::Picture::setupManagerIcon:
        return QFileInfo::exists(IconSource::setupManagerPath())
                   ? 1 + AppBundleIcon::load(IconSource::setupManagerPath()).cacheKey()
                   : 0;
    case IconSource::Picture::appBundle:
        return AppBundleIcon::load(spec).cacheKey();
    case IconSource::Picture::imageFile:
        return ImageFileCache::load(spec).cacheKey();
    default:
        return 0;
    }
}

void paint(QPainter& painter, const QRectF& square, const QString& spec, const Style& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal size = square.width();
    const QColor secondary = Tokens::secondaryText(style.dark);
    switch (IconSource::choose(spec)) {
    case IconSource::Picture::setupManagerIcon:
        if (QFileInfo::exists(IconSource::setupManagerPath()))
            paintFitted(painter, square, IconSource::image(IconSource::setupManagerPath()));
        else
            tile(painter, square, QStringLiteral("SM"), QColor(0x4a, 0xa8, 0xf0), QColor(0x18, 0x67, 0xc9),
                 0.36);
        break;
    case IconSource::Picture::checklistTile:
        tile(painter, square, QString(QChar(0x2713)), QColor(0x5a, 0xd4, 0x8a), QColor(0x1f, 0x9d, 0x55),
             0.5);
        break;
    case IconSource::Picture::computer:
        symbolWithPadding(painter, square, QStringLiteral("laptopcomputer"), style.accent, 0.12);
        break;
    case IconSource::Picture::symbol: {
        const QString name = IconSource::symbolName(spec);
        if (!Symbols::hasEntry(name))
            symbolWithPadding(painter, square, QStringLiteral("questionmark.square.dashed"), secondary, 0.15);
        else if (style.symbolPalette)
            symbolWithPadding(painter, square, name, style.accent, 0.08, QColor(0x7d, 0x7d, 0x7d));
        else
            symbolWithPadding(painter, square, name, style.accent, 0.15);
        break;
    }
    case IconSource::Picture::remote: {
        const RemoteImageCache::Entry entry = RemoteImageCache::shared().request(spec);
        if (entry.phase == RemoteImageCache::Phase::loaded) {
            clippedImage(painter, square, entry.image);
        } else if (entry.phase == RemoteImageCache::Phase::failed) {
            QPainterPath clip;
            clip.addRoundedRect(square, 0.18 * size, 0.18 * size);
            painter.setClipPath(clip, Qt::IntersectClip);
            symbolWithPadding(painter, square, QStringLiteral("photo.badge.exclamationmark"), secondary, 0.2);
        } else {
            const qreal s = qMin<qreal>(16, size * 0.4);
            paintSpinner(painter, QRectF(square.center() - QPointF(s / 2, s / 2), QSizeF(s, s)), secondary);
        }
        break;
    }
    case IconSource::Picture::swatch: {
        const QColor fill = colorFromHex(NamedColors::resolve(ConfigValue(spec), QStringLiteral("#8E8E93")))
                                .value_or(QColor(Qt::transparent));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(square);
        painter.setPen(QPen(QColor(0, 0, 0, 31), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    }
    case IconSource::Picture::appBundle:
        paintFitted(painter, square, IconSource::image(spec));
        break;
    case IconSource::Picture::imageFile:
        clippedImage(painter, square, ImageFileCache::load(spec));
        break;
    case IconSource::Picture::wallpaper:
        symbolWithPadding(painter, square, QStringLiteral("photo.on.rectangle"), style.accent, 0.15);
        break;
    case IconSource::Picture::placeholder: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Tokens::quaternaryText(style.dark));
        painter.drawRoundedRect(square, 0.18 * size, 0.18 * size);
        painter.setPen(secondary);
        painter.setFont(Tokens::system(qMax(1, qRound(0.3 * size))));
        painter.drawText(square, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    painter.restore();
}

} // namespace IconPainter
