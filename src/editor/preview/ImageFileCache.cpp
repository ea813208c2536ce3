#include "ImageFileCache.h"

#include "RegularFile.h"

#include "platform/ImageDecoder.h"

#include <QCache>

namespace {

// Decoded pictures by file stamp, weighed in kilobytes: about 256 MB of pixels.
QCache<QString, QImage>& cache() {
    static QCache<QString, QImage> c(256 * 1024);
    return c;
}

} // namespace

namespace ImageFileCache {

QImage load(const QString& path) {
    if (!path.startsWith(u'/'))
        return {};
    const std::optional<RegularFile::Stamp> stamp = RegularFile::stamp(path, maxBytes);
    if (!stamp)
        return {};
    if (const QImage* hit = cache().object(stamp->key))
        return *hit;
    QImage image;
    if (std::optional<QByteArray> bytes = RegularFile::read(stamp->realPath, maxBytes))
        image = ImageDecoder::decode(*bytes, ImageDecoder::Orientation::applied);
    const qint64 kilobytes = qMax<qint64>(1, image.sizeInBytes() / 1024);
    cache().insert(stamp->key, new QImage(image), int(qMin<qint64>(kilobytes, cache().maxCost())));
    return image;
}

} // namespace ImageFileCache
