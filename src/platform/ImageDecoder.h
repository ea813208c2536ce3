#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The one way the program turns image bytes into a bitmap: PNG, JPEG, GIF, TIFF,
// WebP and the other formats of Qt's image plug-ins, and HEIC/HEIF through libheif.
// Only the first image of a file is read.
class ImageDecoder {
public:
    enum class Orientation {
        asStored, // pixels as the file stores them; an orientation tag is ignored
        applied,  // the file's orientation (EXIF tag, HEIF rotation) applied
    };

    // Images above this many pixels are refused before they are decoded, so a small
    // file that claims an enormous size cannot exhaust memory (48-megapixel photos
    // still pass).
    static constexpr qint64 maxPixels = 50'000'000;

    // The decoded image, or a null image when the bytes are no image of a known
    // format, have no area or are too large.
    static QImage decode(const QByteArray& bytes, Orientation orientation = Orientation::asStored);

    // As decode(), on the bytes of a file; a file that cannot be read gives a null image.
    static QImage decodeFile(const QString& path, Orientation orientation = Orientation::applied);
};
