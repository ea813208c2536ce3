#pragma once

#include "model/ConfigValue.h"

#include <QColor>
#include <QString>

#include <optional>

// The surface of an action tile: a colour, the default surface, or none.
namespace TileColor {

struct Kind {
    enum class Type { color, background, clear };
    Type type = Type::background;
    QColor color; // for `color`
    friend bool operator==(const Kind& a, const Kind& b) {
        return a.type == b.type && (a.type != Type::color || a.color == b.color);
    }
};

// The default tile surface "#EAEAE9".
QColor background();

// "##background" or empty: the default surface; "##clear": none;
// "##automatic": the mean colour of the icon's picture; otherwise the colour
// the text resolves to ("#EAEAE9" when it names none).
Kind resolve(const std::optional<ConfigValue>& value, const std::optional<QString>& iconText);

// "#1d1d1f" on light surfaces (luminance above 0.82) and on none, else white.
QColor labelColor(const Kind& kind);

} // namespace TileColor
