#include "AppBundleIcon.h"

#include "ImageFileCache.h"
#include "RegularFile.h"

#include "platform/PlistFile.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qint64 maxInfoBytes = 1024 * 1024;

// The icon file named by the bundle's Info.plist, by the Info.plist's stamp.
QString iconFile(const QString& bundlePath) {
    static QHash<QString, QString> byStamp;
    const QString info = bundlePath + QStringLiteral("/Contents/Info.plist");
    const std::optional<RegularFile::Stamp> stamp = RegularFile::stamp(info, maxInfoBytes);
    if (!stamp)
        return {};
    if (auto it = byStamp.constFind(stamp->key); it != byStamp.constEnd())
        return *it;
    QString file;
    if (const std::optional<QByteArray> bytes = RegularFile::read(stamp->realPath, maxInfoBytes))
        if (const std::optional<ConfigValue> plist = PlistFile::decode(*bytes))
            if (const ConfigDict* dict = plist->asDict())
                if (const ConfigValue* name = dict->find(QStringLiteral("CFBundleIconFile")))
                    if (const QString* text = name->asString())
                        file = *text;
    // A name from the bundle never leaves its Resources folder.
    if (file.contains(u'/') || file == QLatin1String(".") || file == QLatin1String(".."))
        file.clear();
    if (!file.isEmpty() && !file.contains(u'.'))
        file += QStringLiteral(".icns");
    if (byStamp.size() > 256)
        byStamp.clear();
    byStamp.insert(stamp->key, file);
    return file;
}

} // namespace

namespace AppBundleIcon {

QImage load(const QString& bundlePath) {
    if (!bundlePath.startsWith(u'/'))
        return {};
    const QString file = iconFile(bundlePath);
    if (file.isEmpty())
        return {};
    return ImageFileCache::load(bundlePath + QStringLiteral("/Contents/Resources/") + file);
}

QImage generic(int size, qreal devicePixelRatio) {
    const int px = qMax(1, qRound(size * devicePixelRatio));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = px;
    // A rounded square on a slight tilt of light, with the A-shaped app mark.
    const QRectF body(s * 0.1, s * 0.1, s * 0.8, s * 0.8);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, QColor(0xf4, 0xf4, 0xf6));
    fill.setColorAt(1, QColor(0xd4, 0xd6, 0xdc));
    p.setPen(QPen(QColor(0, 0, 0, 40), qMax(1.0, s / 64)));
    p.setBrush(fill);
    p.drawRoundedRect(body, s * 0.18, s * 0.18);
    QPainterPath mark;
    mark.moveTo(s * 0.32, s * 0.7);
    mark.lineTo(s * 0.5, s * 0.28);
    mark.lineTo(s * 0.68, s * 0.7);
    mark.moveTo(s * 0.39, s * 0.55);
    mark.lineTo(s * 0.61, s * 0.55);
    p.setPen(QPen(QColor(0x7d, 0x80, 0x88), s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    p.end();
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace AppBundleIcon
