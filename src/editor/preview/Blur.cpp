#include "Blur.h"

#include <QtMath>

#include <algorithm>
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

// One box pass of half-width r along each row of one channel, from src to dst.
void boxRows(const quint8* src, quint8* dst, int w, int h, int r, const Edges& edges,
             const quint8* quotient) {
    for (int y = 0; y < h; ++y) {
        const quint8* in = src + size_t(y) * size_t(w);
        quint8* out = dst + size_t(y) * size_t(w);
        // A shape's silhouette repeats one row down most of its height: a row like the one
        // above blurs as it did.
        if (y > 0 && std::memcmp(in, in - w, size_t(w)) == 0) {
            std::memcpy(out, out - w, size_t(w));
            continue;
        }
        quint32 sum = 0;
        for (int i = -r; i <= r; ++i)
            if (const int k = edges.at(i); k >= 0)
                sum += in[k];
        for (int x = 0; x < w; ++x) {
            out[x] = quotient[sum];
            if (const int k = edges.at(x - r); k >= 0)
                sum -= in[k];
            if (const int k = edges.at(x + r + 1); k >= 0)
                sum += in[k];
        }
    }
}

// The same down each column, swept a row at a time so memory is read in order.
void sweepColumns(const quint8* src, quint8* dst, int w, int h, int r, const Edges& edges,
                  const quint8* quotient) {
    std::vector<quint32> sums(size_t(w), 0);
    auto row = [&](int k) { return src + size_t(k) * size_t(w); };
    for (int i = -r; i <= r; ++i)
        if (const int k = edges.at(i); k >= 0)
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] += row(k)[x];
    for (int y = 0; y < h; ++y) {
        quint8* out = dst + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            out[x] = quotient[sums[size_t(x)]];
        if (const int k = edges.at(y - r); k >= 0)
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] -= row(k)[x];
        if (const int k = edges.at(y + r + 1); k >= 0)
            for (int x = 0; x < w; ++x)
                sums[size_t(x)] += row(k)[x];
    }
}

// As sweepColumns. A column like the one to its left blurs as it does, so where most are
// (a silhouette's straight sides) only the first of each run of like columns is swept and
// its result set along the run.
void boxColumns(const quint8* src, quint8* dst, int w, int h, int r, const Edges& edges,
                const quint8* quotient) {
    // Whether each column differs from the one to its left anywhere, eight columns at a time:
    // a byte of the words below is not nought where one of its columns does.
    const int blocks = (w - 1 + 7) / 8;
    std::vector<quint64> apart(size_t(std::max(blocks, 0)), 0);
    const auto differs = [&](int x) {
        return x == 0 || ((apart[size_t((x - 1) / 8)] >> (8 * ((x - 1) % 8))) & 0xff);
    };
    const auto differing = [&] {
        int count = 0;
        for (int x = 0; x < w; ++x)
            count += differs(x) ? 1 : 0;
        return count;
    };
    for (int y = 0; y < h; ++y) {
        const quint8* line = src + size_t(y) * size_t(w);
        const int whole = (w - 1) / 8; // blocks of eight columns within the line
        for (int b = 0; b < whole; ++b) {
            quint64 here;
            quint64 left;
            std::memcpy(&here, line + 1 + 8 * b, 8);
            std::memcpy(&left, line + 8 * b, 8);
            apart[size_t(b)] |= here ^ left;
        }
        if (whole < blocks) {
            quint64 here = 0;
            quint64 left = 0;
            const size_t n = size_t(w - 1 - 8 * whole);
            std::memcpy(&here, line + 1 + 8 * whole, n);
            std::memcpy(&left, line + 8 * whole, n);
            apart[size_t(whole)] |= here ^ left;
        }
        if ((y % 16 == 15 || y == h - 1) && differing() * 4 > w * 3)
            return sweepColumns(src, dst, w, h, r, edges, quotient);
    }
    std::vector<int> starts;
    for (int x = 0; x < w; ++x)
        if (differs(x))
            starts.push_back(x);
    const size_t n = starts.size();
    starts.push_back(w);
    std::vector<quint32> sums(n, 0);
    auto row = [&](int k) { return src + size_t(k) * size_t(w); };
    const auto add = [&](int k, int sign) {
        const quint8* line = row(k);
        for (size_t c = 0; c < n; ++c)
            sums[c] += quint32(sign) * line[starts[c]];
    };
    for (int i = -r; i <= r; ++i)
        if (const int k = edges.at(i); k >= 0)
            add(k, 1);
    for (int y = 0; y < h; ++y) {
        quint8* out = dst + size_t(y) * size_t(w);
        for (size_t c = 0; c < n; ++c)
            std::memset(out + starts[c], quotient[sums[c]], size_t(starts[c + 1] - starts[c]));
        if (const int k = edges.at(y - r); k >= 0)
            add(k, -1);
        if (const int k = edges.at(y + r + 1); k >= 0)
            add(k, 1);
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
    const size_t pixels = size_t(w) * size_t(h);
    // The channels blur apart from each other; one that is nought everywhere (the colour
    // of a black shadow, premultiplied) stays so and is left out.
    quint32 present = 0;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            present |= line[x];
    }
    std::vector<quint8> a(pixels), b(pixels);
    for (int c = 0; c < 4; ++c) {
        const int shift = 8 * c;
        if (((present >> shift) & 0xff) == 0)
            continue;
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            quint8* plane = &a[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x)
                plane[x] = quint8(line[x] >> shift);
        }
        for (int pass = 0; pass < 3; ++pass) {
            boxRows(a.data(), b.data(), w, h, r, Edges{w, clampEdges}, quotient.data());
            boxColumns(b.data(), a.data(), w, h, r, Edges{h, clampEdges}, quotient.data());
        }
        const quint32 keep = ~(quint32(0xff) << shift);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            const quint8* plane = &a[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x)
                line[x] = (line[x] & keep) | quint32(plane[x]) << shift;
        }
    }
    return image;
}

} // namespace Blur
