/*
 * Compares Blur::blurred pixel for pixel with a plain, slow box blur kept here as the yardstick.
 * The reference runs three passes, each over the rows and then the columns, with a sliding window
 * summed per channel. The test feeds both blurs the same images, picked for their sizes, extreme
 * values and repeated lines, at several radii and with both edge rules. Since equality is exact, a
 * change of rounding in either blur shows up as a failure.
 */
#include "editor/preview/Blur.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The blur as first written: every box pass divides each sum and reads
// columns with a stride. The kept blur must give exactly its pixels.
void referenceLine(const quint32* src, quint32* dst, int n, int stride, int r, bool clamp) {
    const int width = 2 * r + 1;
    quint32 sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
        if (i < 0 || i >= n) {
            if (!clamp)
                return;
            i = qBound(0, i, n - 1);
        }
        const quint32 p = src[i * stride];
        // A sign of -1 becomes the largest quint32, and the unsigned arithmetic wraps round to a
        // true subtraction. What is taken out was added before, so the sum never really falls
        // below nought.
        for (int c = 0; c < 4; ++c)
            sum[c] += quint32(sign) * ((p >> (8 * c)) & 0xff);
    };
    for (int i = -r; i <= r; ++i)
        add(i, 1);
    // The window moves after the result is stored: it drops i - r and takes in i + r + 1. Pixels
    // behind i are still read then, so src and dst must be different buffers.
    for (int i = 0; i < n; ++i) {
        quint32 out = 0;
        for (int c = 0; c < 4; ++c)
            out |= (qMin<quint32>(255, sum[c] / quint32(width))) << (8 * c);
        dst[i * stride] = out;
        add(i - r, -1);
        add(i + r + 1, 1);
    }
}

QImage reference(const QImage& input, qreal radius, bool clamp) {
    QImage image = input.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Half the radius serves as the standard deviation, from which the box for three passes is
    // derived. Radius 9 gives sqrt(82) / 2 = 4.53, so r = 5 and a window of 11; radius 28 gives r
    // = 14 and a window of 29.
    const int r = qMax(1, qRound(std::sqrt(12 * (radius / 2) * (radius / 2) / 3 + 1) / 2));
    const int w = image.width(), h = image.height();
    std::vector<quint32> a(size_t(w) * size_t(h)), b(a.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&a[size_t(y) * w], image.constScanLine(y), size_t(w) * 4);
    // Rows go from a to b and columns from b back to a, so the result ends up in a after any
    // number of passes.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            referenceLine(&a[size_t(y) * w], &b[size_t(y) * w], w, 1, r, clamp);
        for (int x = 0; x < w; ++x)
            referenceLine(&b[x], &a[x], h, w, r, clamp);
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), &a[size_t(y) * w], size_t(w) * 4);
    return image;
}

QImage noise(QSize size, quint32 seed) {
    QRandomGenerator random(seed);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Premultiplied pixels may not hold a colour channel above their alpha, hence the
            // bound of a + 1.
            const int a = random.bounded(256);
            image.setPixel(x, y,
                           qRgba(random.bounded(a + 1), random.bounded(a + 1), random.bounded(a + 1), a));
        }
    return image;
}

TEST(BlurTest, GivesTheBoxBlursPixelsExactly) {
    // Wide and tall, smaller than the box, one pixel; opaque white (the largest sums).
    QImage white(37, 23, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    // A black shadow: only its alpha channel is ever above nought.
    QImage shadow = noise({45, 38}, 5);
    for (int y = 0; y < shadow.height(); ++y)
        for (int x = 0; x < shadow.width(); ++x)
            shadow.setPixel(x, y, qRgba(0, 0, 0, qAlpha(shadow.pixel(x, y))));
    // A window's silhouette, whose rows and columns repeat along its straight sides, and
    // noise whose rows and columns repeat in runs of several lengths.
    QImage silhouette(97, 71, QImage::Format_ARGB32_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        QPainter p(&silhouette);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 71));
        p.drawRoundedRect(QRectF(9.5, 8.5, 77, 52), 6, 6);
    }
    const QImage cells = noise({13, 11}, 6);
    QImage runs(83, 67, QImage::Format_ARGB32_Premultiplied);
    // The two divisions in y change at different places, so rows repeat in runs of 5, 5, 5, 2, 3
    // and so on.
    for (int y = 0; y < runs.height(); ++y)
        for (int x = 0; x < runs.width(); ++x)
            runs.setPixel(x, y, cells.pixel((x * x / 7) % cells.width(), (y / 5 + y / 17) % cells.height()));
    const QList<QImage> images = {noise({61, 43}, 1),
                                  noise({7, 90}, 2),
                                  noise({3, 2}, 3),
                                  noise({1, 1}, 4),
                                  white,
                                  shadow,
                                  silhouette,
                                  runs};
    for (const QImage& image : images)
        for (qreal radius : {1.0, 2.5, 9.0, 28.0})
            for (bool clamp : {false, true})
                EXPECT_EQ(Blur::blurred(image, radius, clamp), reference(image, radius, clamp))
                    << image.width() << "×" << image.height() << " radius " << radius << " clamp " << clamp;
    // The reference never uses a box narrower than three pixels, so this radius is compared with
    // the input itself.
    EXPECT_EQ(Blur::blurred(images.first(), 0.4, false), images.first()) << "below half a pixel: unchanged";
}

} // namespace
