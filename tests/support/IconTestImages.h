#pragma once

#include <QByteArray>
#include <QImage>

// Small generated images for the image and icon tests.
namespace IconTestImages {

// 512 by 512 opaque white with an anti-aliased red disc (radius 150) in the middle.
QImage redDiscOnWhite();
// 64 by 64 opaque white with a closed black square ring from (16, 16) to (47, 47),
// two pixels thick; the white inside touches no corner.
QImage ringOnWhite();
// 64 by 64 opaque white with black 10 by 10 squares over the first `corners` corners
// in the order top left, top right.
QImage logoOnWhite(int corners);

QByteArray encoded(const QImage& image, const char* format);
// Decodes PNG bytes, failing the test when they are not a PNG.
QImage decodedPng(const QByteArray& bytes);

// The image as HEIC, encoded by libheif's HEVC encoder with the given orientation
// (the EXIF values 1 to 8); empty when this libheif has no HEVC encoder.
QByteArray heic(const QImage& image, int orientation = 1);

// A valid PNG signature and header that claims width by height, with a few bytes of
// image data: a small file that asks for a huge bitmap.
QByteArray pngClaiming(quint32 width, quint32 height);

} // namespace IconTestImages
