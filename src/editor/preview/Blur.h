#pragma once

#include <QImage>

// A Gaussian-like blur (three box passes each way) of a premultiplied image,
// for the mock-ups' shadows and blurred backgrounds.
namespace Blur {
// `radius` in pixels of the image; the image keeps its size (edges fade).
QImage blurred(const QImage& image, qreal radius);
} // namespace Blur
