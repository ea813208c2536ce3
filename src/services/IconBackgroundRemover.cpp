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

// Whiteness of a premultiplied pixel: the smallest un-premultiplied colour channel,
// 0 for anything less than nearly opaque. Can exceed 255 when a channel exceeds alpha.
int darkest(const uchar* px) {
    const int a = px[3];
    if (a < 240)
        return 0;
    const int r = px[0] * 255 / a;
    const int g = px[1] * 255 / a;
    const int b = px[2] * 255 / a;
    return std::min({r, g, b});
}

bool isWhite(const uchar* px) {
    return darkest(px) >= IconBackgroundRemover::whiteThreshold;
}

uchar roundedByte(double v) {
    return uchar(std::clamp(std::round(v), 0.0, 255.0));
}

// Reads the pixel's colour as a true colour laid over white with some coverage,
// takes the white share out and keeps that coverage of its opacity.
void softenEdge(uchar* px) {
    const double a = px[3] / 255.0;
    const double k = std::clamp((255.0 - darkest(px)) / 50.0, 0.0, 1.0);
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

    const qint64 corners[4] = {0, width - 1, (height - 1) * width, (height - 1) * width + width - 1};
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
        if (x > 0)
            visit(p - 1);
        if (x < width - 1)
            visit(p + 1);
        if (y > 0)
            visit(p - width);
        if (y < height - 1)
            visit(p + width);
    }

    // The region is exactly the visited pixels; each pixel's new value depends on
    // its own bytes only, so the order of the edits does not matter.
    for (qint64 i = 0; i < count; ++i) {
        if (visited[size_t(i)])
            softenEdge(pixel(i));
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
