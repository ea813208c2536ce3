#include "services/IconBackgroundRemover.h"

#include "platform/ImageDecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const char* description(IconBackgroundRemover::Failure::Kind kind) {
    using Kind = IconBackgroundRemover::Failure::Kind;
    switch (kind) {
    case Kind::unreadable:
        return "Could not read the image.";
    case Kind::unwritable:
        return "Could not write the PNG.";
    case Kind::noWhiteBackground:
        return "This icon has no white background to remove (its corners are not opaque white).";
    }
    return "";
}

constexpr int opaqueAlpha = 240;

// The smallest un-premultiplied colour channel of a premultiplied pixel, whatever
// its opacity; 0 for a fully transparent one. Can exceed 255 when a channel exceeds alpha.
int colourWhiteness(const uchar* px) {
    const int a = px[3];
    if (a == 0)
        return 0;
    const int r = px[0] * 255 / a;
    const int g = px[1] * 255 / a;
    const int b = px[2] * 255 / a;
    return std::min({r, g, b});
}

// Whiteness of a pixel as background: 0 for anything less than nearly opaque.
int darkest(const uchar* px) {
    return px[3] < opaqueAlpha ? 0 : colourWhiteness(px);
}

bool isWhite(const uchar* px) {
    return darkest(px) >= IconBackgroundRemover::whiteThreshold;
}

uchar roundedByte(double v) {
    return uchar(std::clamp(std::round(v), 0.0, 255.0));
}

// Reads the pixel's colour as a true colour laid over white with some coverage,
// takes the white share out and keeps that coverage of its opacity.
void softenEdge(uchar* px, int whiteness) {
    const double a = px[3] / 255.0;
    const double k = std::clamp((255.0 - whiteness) / 50.0, 0.0, 1.0);
    const double u = a * k;
    if (u <= 0.001) {
        px[0] = px[1] = px[2] = px[3] = 0;
        return;
    }
    const double r = u / a;
    const double white = (1.0 - r) * 255.0;
    for (int c = 0; c < 3; ++c) {
        const double v = std::clamp((px[c] / a - white) / r, 0.0, 255.0);
        px[c] = roundedByte(v * u);
    }
    px[3] = roundedByte(u * 255.0);
}

} // namespace

IconBackgroundRemover::Failure::Failure(Kind kind)
    : UserFacingError(QString::fromUtf8(description(kind))), m_kind(kind) {}

QImage IconBackgroundRemover::removingWhiteBackground(const QImage& image) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw Failure(Failure::Kind::unreadable);

    QImage source = image;
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source = source.convertedToColorSpace(QColorSpace::SRgb);
    QImage bitmap = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        throw Failure(Failure::Kind::unreadable);

    const qint64 width = bitmap.width();
    const qint64 height = bitmap.height();
    const qint64 count = width * height;
    // Four bytes a pixel keep every row exactly width * 4 bytes long, so index * 4
    // addresses a pixel across rows.
    uchar* bits = bitmap.bits();
    auto pixel = [bits](qint64 i) { return bits + i * 4; };

    // Rows and columns without one opaque pixel are padding, as the 512 by 512 upload
    // picture puts around artwork that is not square: the background is judged and
    // filled on the artwork inside them.
    qint64 left = width, right = -1, top = height, bottom = -1;
    for (qint64 y = 0; y < height; ++y) {
        for (qint64 x = 0; x < width; ++x) {
            if (pixel(y * width + x)[3] >= opaqueAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        throw Failure(Failure::Kind::noWhiteBackground);
    auto inArtwork = [&](qint64 x, qint64 y) { return x >= left && x <= right && y >= top && y <= bottom; };

    const qint64 corners[4] = {top * width + left, top * width + right, bottom * width + left,
                               bottom * width + right};
    int whiteCorners = 0;
    for (qint64 c : corners)
        whiteCorners += isWhite(pixel(c)) ? 1 : 0;
    if (whiteCorners < 3)
        throw Failure(Failure::Kind::noWhiteBackground);

    std::vector<bool> visited(size_t(count), false);
    std::vector<quint32> stack;
    for (qint64 c : corners) {
        if (!visited[size_t(c)] && isWhite(pixel(c))) {
            visited[size_t(c)] = true;
            stack.push_back(quint32(c));
        }
    }
    auto visit = [&](qint64 n) {
        if (!visited[size_t(n)] && isWhite(pixel(n))) {
            visited[size_t(n)] = true;
            stack.push_back(quint32(n));
        }
    };
    // An explicit stack: a large white area must not exhaust the call stack.
    while (!stack.empty()) {
        const qint64 p = stack.back();
        stack.pop_back();
        const qint64 x = p % width;
        const qint64 y = p / width;
        if (x > left)
            visit(p - 1);
        if (x < right)
            visit(p + 1);
        if (y > top)
            visit(p - width);
        if (y < bottom)
            visit(p + width);
    }

    // The padding's pixels that touch the background are the artwork's scaled edge,
    // partly covered: their white goes too, by the whiteness of their colour.
    std::vector<bool> seam(size_t(count), false);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 x = i % width;
        const qint64 y = i / width;
        if (inArtwork(x, y) || pixel(i)[3] == 0)
            continue;
        seam[size_t(i)] = (x > 0 && visited[size_t(i - 1)]) || (x < width - 1 && visited[size_t(i + 1)]) ||
                          (y > 0 && visited[size_t(i - width)]) ||
                          (y < height - 1 && visited[size_t(i + width)]);
    }

    // The region is exactly the visited pixels; each pixel's new value depends on
    // its own bytes only, so the order of the edits does not matter.
    for (qint64 i = 0; i < count; ++i) {
        if (visited[size_t(i)])
            softenEdge(pixel(i), darkest(pixel(i)));
        else if (seam[size_t(i)])
            softenEdge(pixel(i), colourWhiteness(pixel(i)));
    }
    return bitmap;
}

QByteArray IconBackgroundRemover::removingWhiteBackground(const QByteArray& imageBytes) {
    const QImage decoded = ImageDecoder::decode(imageBytes, ImageDecoder::Orientation::asStored);
    if (decoded.isNull())
        throw Failure(Failure::Kind::unreadable);
    const QImage result = removingWhiteBackground(decoded);

    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly))
        throw Failure(Failure::Kind::unwritable);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(result))
        throw Failure(Failure::Kind::unwritable);
    return png;
}
