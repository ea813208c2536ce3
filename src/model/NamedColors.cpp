#include "NamedColors.h"

#include "ConfigDict.h"
#include "model/TextTrim.h"

namespace {
bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool allHexDigits(QStringView text) {
    for (QChar c : text)
        if (!isHexDigit(c))
            return false;
    return true;
}

// "#" and three or six hexadecimal digits, the whole text.
bool isHexColor(const QString& text) {
    return (text.size() == 4 || text.size() == 7) && text.startsWith(u'#') &&
           allHexDigits(QStringView(text).mid(1));
}

} // namespace

namespace NamedColors {

const QList<std::pair<QString, QString>>& table() {
    static const QList<std::pair<QString, QString>> t{
        {"primary", "#1d1d1f"}, {"secondary", "#6e6e73"}, {"background", "#f5f5f7"}, {"clear", "transparent"},
        {"black", "#000000"},   {"blue", "#007AFF"},      {"brown", "#A2845E"},      {"cyan", "#32ADE6"},
        {"gray", "#8E8E93"},    {"green", "#34C759"},     {"indigo", "#5856D6"},     {"mint", "#00C7BE"},
        {"orange", "#FF9500"},  {"pink", "#FF2D55"},      {"purple", "#AF52DE"},     {"red", "#FF3B30"},
        {"teal", "#30B0C7"},    {"white", "#FFFFFF"},     {"yellow", "#FFCC00"},
    };
    return t;
}

const QStringList& names() {
    static const QStringList n = [] {
        QStringList l;
        for (const auto& entry : table())
            l.append(entry.first);
        return l;
    }();
    return n;
}

const QStringList& pickerSwatches() {
    static const QStringList s{"blue",   "indigo", "purple", "pink", "red",  "orange",
                               "yellow", "green",  "mint",   "teal", "cyan", "gray"};
    return s;
}

std::optional<QString> hex(const QString& name) {
    for (const auto& entry : table())
        if (entry.first == name)
            return entry.second;
    return std::nullopt;
}

QString resolve(const std::optional<ConfigValue>& value, const QString& fallback) {
    QString text;
    if (value) {
        if (const QString* s = value->asString()) {
            text = *s;
        } else if (const ConfigDict* d = value->asDict()) {
            const ConfigValue* light = d->find(QStringLiteral("light"));
            const ConfigValue* dark = d->find(QStringLiteral("dark"));
            if (light && light->isString())
                text = light->string();
            else if (dark && dark->isString())
                text = dark->string();
        }
    }
    if (text.isEmpty())
        return fallback;
    if (text.startsWith(QStringLiteral("##")))
        return hex(text.mid(2)).value_or(fallback);
    return isHexColor(text) ? text : fallback;
}

bool isValidHexOrNamed(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return true;
    if (text->startsWith(QStringLiteral("##"))) {
        const QString name = text->mid(2);
        return names().contains(name) || name == QStringLiteral("accentColor") ||
               name == QStringLiteral("automatic");
    }
    return isHexColor(*text);
}

} // namespace NamedColors

std::optional<QColor> colorFromHex(const QString& text) {
    QString digits = trimmedHorizontalSpace(text);
    if (!digits.startsWith(u'#'))
        return std::nullopt;
    digits.remove(0, 1);
    if (digits.size() == 3)
        digits = QString(2, digits[0]) + QString(2, digits[1]) + QString(2, digits[2]);
    // Every character must be a digit: a "0x" or sign prefix is not a colour.
    if (digits.size() != 6 || !allHexDigits(digits))
        return std::nullopt;
    const uint rgb = digits.toUInt(nullptr, 16);
    return QColor::fromRgb(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff));
}
