#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

// The maker's brand colours.
namespace BrisvaleBrand {
QColor gradientTop();    // #387FBF
QColor gradientBottom(); // #22609A
// Top leading corner to bottom trailing corner of `rect`.
QLinearGradient gradient(const QRectF& rect);
} // namespace BrisvaleBrand
