#include "Blur.h"

#include <QtMath>

#include <cmath>
#include <cstring>

#include <vector>

namespace {

// One box pass of half-width r over a line of pixels, from src to dst.
void boxLine(const quint32* src, quint32* dst, int n, int stride, int r, bool clamp) {
    if (r <= 0) {
        for (int i = 0; i < n; ++i)
            dst[i * stride] = src[i * stride];
        return;
    }
    const int width = 2 * r + 1;
    quint32 sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
        if (i < 0 || i >= n) {
            if (!clamp)
                return;
            i = qBound(0, i, n - 1);
        }
        const quint32 p = src[i * stride];
        for (int c = 0; c < 4; ++c)
            sum[c] += quint32(sign) * ((p >> (8 * c)) & 0xff);
    };
    for (int i = -r; i <= r; ++i)
        add(i, 1);
    for (int i = 0; i < n; ++i) {
        quint32 out = 0;
        for (int c = 0; c < 4; ++c)
            out |= (qMin<quint32>(255, sum[c] / quint32(width))) << (8 * c);
        dst[i * stride] = out;
        add(i - r, -1);
        add(i + r + 1, 1);
    }
}

} // namespace

namespace Blur {

QImage blurred(const QImage& input, qreal radius, bool clampEdges) {
    QImage image = input.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0.5 || image.isNull())
        return image;
    // Three boxes of this half-width approximate a Gaussian of sigma radius / 2.
    const qreal sigma = radius / 2;
    const int r = qMax(1, qRound(std::sqrt(12 * sigma * sigma / 3 + 1) / 2));
    const int w = image.width(), h = image.height();
    std::vector<quint32> a(size_t(w) * size_t(h)), b(a.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&a[size_t(y) * w], image.constScanLine(y), size_t(w) * 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(&a[size_t(y) * w], &b[size_t(y) * w], w, 1, r, clampEdges);
        for (int x = 0; x < w; ++x)
            boxLine(&b[x], &a[x], h, w, r, clampEdges);
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), &a[size_t(y) * w], size_t(w) * 4);
    return image;
}

} // namespace Blur
