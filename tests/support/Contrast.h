#pragma once

#include <QColor>

#include <cmath>

// How far apart two colours read, as the contrast ratio of their relative
// luminances (1 for the same colour, 21 for black on white). A translucent
// colour counts as drawn over `ground`, which counts as drawn over `under`.
inline QColor over(const QColor& top, const QColor& ground) {
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + ground.redF() * (1 - a)),
                            float(top.greenF() * a + ground.greenF() * (1 - a)),
                            float(top.blueF() * a + ground.blueF() * (1 - a)));
}

inline double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double contrast(const QColor& colour, const QColor& ground, const QColor& under = Qt::white) {
    const QColor g = over(ground, under);
    const double a = luminance(over(colour, g));
    const double b = luminance(g);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
