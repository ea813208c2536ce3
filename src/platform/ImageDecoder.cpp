#include "platform/ImageDecoder.h"

#include "platform/HeifReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

QImage ImageDecoder::decode(const QByteArray& bytes, Orientation orientation) {
    if (bytes.isEmpty())
        return {};
    const bool applied = orientation == Orientation::applied;
    if (HeifReader::canRead(bytes))
        return HeifReader::read(bytes, applied, maxPixels);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(applied);
    // Qt's own ceiling, in megabytes, matched to ours for four bytes a pixel.
    reader.setAllocationLimit(int(maxPixels * 4 / (1024 * 1024)) + 1);
    if (!reader.canRead())
        return {};
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maxPixels)
        return {};

    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 ||
        qint64(image.width()) * image.height() > maxPixels)
        return {};
    return image;
}

QImage ImageDecoder::decodeFile(const QString& path, Orientation orientation) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode(file.readAll(), orientation);
}
