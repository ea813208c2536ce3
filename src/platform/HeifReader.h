#pragma once

#include <QByteArray>
#include <QImage>

// Reads HEIC/HEIF (and AVIF) images through libheif; Qt has no plug-in for them and
// Mac users upload HEIC files.
class HeifReader {
public:
    // Whether the bytes begin like a HEIF file that libheif can decode.
    static bool canRead(const QByteArray& bytes);

    // The primary image, or a null image when the bytes cannot be decoded or the
    // image has more than `maxPixels` pixels (checked before anything is decoded).
    // With `applyTransformations` off the image comes as stored, without the
    // file's rotation, mirroring and crop.
    static QImage read(const QByteArray& bytes, bool applyTransformations, qint64 maxPixels);
};
