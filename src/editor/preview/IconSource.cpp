#include "IconSource.h"

#include "AppBundleIcon.h"
#include "ImageFileCache.h"

#include "look/Symbols.h"
#include "model/ConfigDict.h"

#include <QFileInfo>
#include <QHash>

namespace IconSource {

const QString& setupManagerPath() {
    static const QString path = QStringLiteral("/Applications/Utilities/Setup Manager.app");
    return path;
}

QString spec(const std::optional<ConfigValue>& source, const std::optional<QString>& fallback) {
    const QString otherwise = fallback.value_or(QString());
    if (!source)
        return otherwise;
    if (const QString* s = source->asString())
        return s->isEmpty() ? otherwise : *s;
    if (const ConfigDict* d = source->asDict()) {
        const ConfigValue* chosen = nullptr;
        if (const ConfigValue* light = d->find(QStringLiteral("light")); light && light->isString())
            chosen = light;
        else if (const ConfigValue* dark = d->find(QStringLiteral("dark")); dark && dark->isString())
            chosen = dark;
        if (chosen && !chosen->string().isEmpty())
            return chosen->string();
    }
    return otherwise;
}

QString symbolName(const QString& spec) {
    return spec.startsWith(QLatin1String("symbol:")) ? spec.mid(7) : QString();
}

Picture choose(const QString& spec) {
    if (spec.isEmpty() || spec == QLatin1String("name:AppIcon"))
        return Picture::setupManagerIcon;
    if (spec == QLatin1String("name:Checklist"))
        return Picture::checklistTile;
    if (spec == QLatin1String("name:NSComputer") || spec == QLatin1String("name:Computer"))
        return Picture::computer;
    if (spec.startsWith(QLatin1String("symbol:")))
        return Picture::symbol;
    if (spec.startsWith(QLatin1String("http://")) || spec.startsWith(QLatin1String("https://")))
        return Picture::remote;
    if (spec.startsWith(u'#'))
        return Picture::swatch;
    if (spec.endsWith(QLatin1String(".app")))
        return Picture::appBundle;
    if (spec.startsWith(u'/') && !ImageFileCache::load(spec).isNull())
        return Picture::imageFile;
    if (spec == QLatin1String("wallpaper"))
        return Picture::wallpaper;
    return Picture::placeholder;
}

QImage image(const QString& spec) {
    if (spec.endsWith(QLatin1String(".app"))) {
        const QImage icon = AppBundleIcon::load(spec);
        return icon.isNull() ? AppBundleIcon::generic(128) : icon;
    }
    if (spec.startsWith(u'/'))
        return ImageFileCache::load(spec);
    return {};
}

std::optional<QColor> averageColor(const QImage& source) {
    if (source.isNull())
        return std::nullopt;
    const QImage small = source.convertToFormat(QImage::Format_ARGB32)
                             .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    double alpha = 0, red = 0, green = 0, blue = 0;
    for (int y = 0; y < small.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            const double a = qAlpha(row[x]) / 255.0;
            alpha += a;
            red += qRed(row[x]) / 255.0 * a;
            green += qGreen(row[x]) / 255.0 * a;
            blue += qBlue(row[x]) / 255.0 * a;
        }
    }
    if (alpha <= 0)
        return std::nullopt;
    return QColor::fromRgbF(float(red / alpha), float(green / alpha), float(blue / alpha), 1.0f);
}

std::optional<QColor> averageColor(const QString& spec) {
    static QHash<QString, std::optional<QColor>> cache;
    if (auto it = cache.constFind(spec); it != cache.constEnd())
        return *it;
    const QImage picture = image(spec);
    const std::optional<QColor> color = picture.isNull() ? std::nullopt : averageColor(picture);
    cache.insert(spec, color);
    return color;
}

int pixelWidth(const QImage& image) {
    return image.width();
}

int pixelHeight(const QImage& image) {
    return image.height();
}

} // namespace IconSource
