#pragma once

#include "Scene.h"

#include "model/ConfigDict.h"

#include <QColor>
#include <QFont>

#include <optional>

// The mock-up of the Welcome screen: a 1.6 : 1 card with the configured
// background (blurred unless asked otherwise), the title in its configured
// font and colour, "Continue", the "Change Language" line, and the veil when
// the screen is switched off. Laid out at the card's size.
namespace WelcomeScene {

constexpr qreal maxWidth = 760;
constexpr qreal aspect = 1.6;

QString backgroundSpec(const ConfigDict& welcome);
bool isDarkBackground(const ConfigDict& welcome);
std::optional<double> luminance(const QString& colorText);
QColor textColor(const ConfigDict& welcome, const char* key);
QFont titleFont(const ConfigDict& welcome);
QString languagesLabel(const ConfigDict& welcome);
// The card's size in a space of `available` points.
QSizeF cardSize(const QSizeF& available);

Scene build(const ConfigDict& welcome, const QSizeF& card);

} // namespace WelcomeScene
