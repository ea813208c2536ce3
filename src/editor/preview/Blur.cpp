#include "Blur.h"

#include <QtMath>

#include <cmath>
#include <cstring>

#include <vector>

namespace {

// A box's channel sums lie within 0 … 255 × width: their quotients by the
// width are looked up rather than divided for every pixel.
std::vector<quint8> quotients(int width) {
    std::vector<quint8> table(size_t(255) * size_t(width) + 1);
    for (size_t sum = 0; sum < table.size(); ++sum)
        table[sum] = quint8(sum / size_t(width));
    return table;
}

void add(quint32* sum, quint32 pixel) {
    for (int c = 0; c < 4; ++c)
        sum[c] += (pixel >> (8 * c)) & 0xff;
}

void subtract(quint32* sum, quint32 pixel) {
    for (int c = 0; c < 4; ++c)
        sum[c] -= (pixel >> (8 * c)) & 0xff;
}

quint32 mean(const quint32* sum, const quint8* quotient) {
    return quint32(quotient[sum[0]]) | quint32(quotient[sum[1]]) << 8 | quint32(quotient[sum[2]]) << 16 |
           quint32(quotient[sum[3]]) << 24;
}

// Beyond the line's ends a box sees nothing, or the end pixel repeated (`clamp`).
struct Edges {
    int n;
    bool clamp;
    // The index that stands for position i, or -1 for nothing.
    int at(int i) const {
        if (i >= 0 && i < n)
            return i;
        return clamp ? qBound(0, i, n - 1) : -1;
    }
};

// One box pass of half-width r along each row, from src to dst.
void boxRows(const quint32* src, quint32* dst, int w, int h, int r, const Edges& edges,
             const quint8* quotient) {
    for (int y = 0; y < h; ++y) {
        const quint32* in = src + size_t(y) * size_t(w);
        quint32* out = dst + size_t(y) * size_t(w);
        quint32 sum[4] = {0, 0, 0, 0};
        for (int i = -r; i <= r; ++i)
            if (const int k = edges.at(i); k >= 0)
                add(sum, in[k]);
        for (int x = 0; x < w; ++x) {
            out[x] = mean(sum, quotient);
            if (const int k = edges.at(x - r); k >= 0)
                subtract(sum, in[k]);
            if (const int k = edges.at(x + r + 1); k >= 0)
                add(sum, in[k]);
        }
    }
}

// The same down each column, swept a row at a time so memory is read in order.
void boxColumns(const quint32* src, quint32* dst, int w, int h, int r, const Edges& edges,
                const quint8* quotient) {
    std::vector<quint32> sums(size_t(w) * 4, 0);
    auto row = [&](int k) { return src + size_t(k) * size_t(w); };
    for (int i = -r; i <= r; ++i)
        if (const int k = edges.at(i); k >= 0)
            for (int x = 0; x < w; ++x)
                add(&sums[size_t(x) * 4], row(k)[x]);
    for (int y = 0; y < h; ++y) {
        quint32* out = dst + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = mean(&sums[size_t(x) * 4], quotient);
        if (const int k = edges.at(y - r); k >= 0)
            for (int x = 0; x < w; ++x)
                subtract(&sums[size_t(x) * 4], row(k)[x]);
        if (const int k = edges.at(y + r + 1); k >= 0)
            for (int x = 0; x < w; ++x)
                add(&sums[size_t(x) * 4], row(k)[x]);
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
    const std::vector<quint8> quotient = quotients(2 * r + 1);
    std::vector<quint32> a(size_t(w) * size_t(h)), b(a.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&a[size_t(y) * w], image.constScanLine(y), size_t(w) * 4);
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(a.data(), b.data(), w, h, r, Edges{w, clampEdges}, quotient.data());
        boxColumns(b.data(), a.data(), w, h, r, Edges{h, clampEdges}, quotient.data());
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), &a[size_t(y) * w], size_t(w) * 4);
    return image;
}

} // namespace Blur
