#include "TileColor.h"

#include "IconSource.h"

#include "model/NamedColors.h"

namespace TileColor {

QColor background() {
    return QColor(0xEA, 0xEA, 0xE9);
}

Kind resolve(const std::optional<ConfigValue>& value, const std::optional<QString>& iconText) {
    const QString t = value ? value->displayString().value_or(QString()) : QString();
    if (t.isEmpty() || t == QLatin1String("##background"))
        return {Kind::Type::background, {}};
    if (t == QLatin1String("##clear"))
        return {Kind::Type::clear, {}};
    if (t == QLatin1String("##automatic")) {
        if (!iconText)
            return {Kind::Type::background, {}};
        if (const std::optional<QColor> mean = IconSource::averageColor(*iconText))
            return {Kind::Type::color, *mean};
        return {Kind::Type::background, {}};
    }
    if (const std::optional<QColor> c = colorFromHex(NamedColors::resolve(value, QStringLiteral("#EAEAE9"))))
        return {Kind::Type::color, *c};
    return {Kind::Type::background, {}};
}

QColor labelColor(const Kind& kind) {
    const QColor dark(0x1d, 0x1d, 0x1f);
    if (kind.type != Kind::Type::color)
        return dark;
    const QColor rgb = kind.color.toRgb();
    const double l = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    return l > 0.82 ? dark : QColor(Qt::white);
}

} // namespace TileColor
