#pragma once

#include "ConfigValue.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The colour names the outside tools understand after two hash signs
// ("##background"), and the reading of colour text in configurations.
namespace NamedColors {
// The 19 (name, value) pairs in menu order; values exactly as stored.
const QList<std::pair<QString, QString>>& table();
const QStringList& names();
// The names the icon picker offers as swatches.
const QStringList& pickerSwatches();

// Exact, case-sensitive look-up of a name without its hash signs.
std::optional<QString> hex(const QString& name);
// The displayable text of a colour value (a string or a light/dark dict): a
// known "##name" gives its table value, "#rgb"/"#rrggbb" is kept, anything
// else gives the fallback.
QString resolve(const std::optional<ConfigValue>& value, const QString& fallback);
// Whether colour text will be understood; an unset colour counts as valid.
bool isValidHexOrNamed(const std::optional<QString>& text);
// The accent the outside tools show when a configuration names none.
inline const QString defaultAccent = QStringLiteral("#007AFF");
} // namespace NamedColors

// "#rgb" or "#rrggbb", trimmed of spaces and tabs (not line breaks), as an
// opaque sRGB colour. Names and alpha are not read here.
std::optional<QColor> colorFromHex(const QString& text);
