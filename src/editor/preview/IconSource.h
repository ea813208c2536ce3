#pragma once

#include "model/ConfigValue.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

// The image-source strings of the configurations ("symbol:hourglass",
// "/Library/Branding/logo.png", "/Applications/Safari.app", "#FF9500",
// "https://…", "name:AppIcon", "wallpaper") and the picture each one names.
namespace IconSource {

enum class Picture {
    setupManagerIcon, // empty or "name:AppIcon"
    checklistTile,    // "name:Checklist"
    computer,         // "name:NSComputer", "name:Computer"
    symbol,           // "symbol:<name>" (a name without a drawing shows the dashed question mark)
    remote,           // http:// and https://
    swatch,           // "#…"
    appBundle,        // "….app"
    imageFile,        // "/…" that reads as a picture
    wallpaper,        // "wallpaper"
    placeholder,      // anything else
};

// Where the Setup Manager application lives when it is installed.
const QString& setupManagerPath();

// The source string of a configured value: a non-empty string, or a light/dark
// dictionary's non-empty "light" (else its "dark") string; otherwise the fallback.
QString spec(const std::optional<ConfigValue>& source, const std::optional<QString>& fallback);
// The first rule that matches the string, in the order of the enum.
Picture choose(const QString& spec);
// For "symbol:" strings: the name after the prefix.
QString symbolName(const QString& spec);

// The picture of a file-based source: a ".app" bundle's icon (the generic
// application icon when the bundle has none), or an absolute path's image;
// a null image for every other source or an unreadable file.
QImage image(const QString& spec);
// The alpha-weighted mean colour of image(spec), kept per string for the
// life of the process; none for sources that give no image.
std::optional<QColor> averageColor(const QString& spec);
std::optional<QColor> averageColor(const QImage& image);
int pixelWidth(const QImage& image);
int pixelHeight(const QImage& image);

} // namespace IconSource
