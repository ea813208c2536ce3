#pragma once

#include <QImage>

// A Gaussian-like blur (three box passes each way) of a premultiplied image,
// for the mock-ups' shadows and blurred backgrounds.
namespace Blur {
// `radius` in pixels of the image; the image keeps its size (edges fade).
// With `clampEdges` the pixels past the edges repeat the edge (an opaque blur).
QImage blurred(const QImage& image, qreal radius, bool clampEdges = false);
} // namespace Blur
