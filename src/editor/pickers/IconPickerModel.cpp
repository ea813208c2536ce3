#include "IconPickerModel.h"

#include "model/ConfigDict.h"

namespace {

QString stringEntry(const std::optional<ConfigValue>& value, const QString& key) {
    if (!value || !value->isDict())
        return {};
    const ConfigValue* entry = value->dict().find(key);
    return entry && entry->isString() ? entry->string() : QString();
}

bool isLightDark(const std::optional<ConfigValue>& value) {
    return value && value->isLightDarkDict();
}

} // namespace

IconPickerModel::IconPickerModel(ValueBinding value) : m_value(std::move(value)) {}

bool IconPickerModel::hasDarkVariant() const {
    return isLightDark(m_value.get());
}

QString IconPickerModel::lightString(const std::optional<ConfigValue>& value) {
    if (value && value->isString())
        return value->string();
    return stringEntry(value, QStringLiteral("light"));
}

QString IconPickerModel::darkString(const std::optional<ConfigValue>& value) {
    return stringEntry(value, QStringLiteral("dark"));
}

ConfigValue IconPickerModel::lightDark(const QString& light, const QString& dark) {
    return ConfigValue(ConfigDict{{QStringLiteral("light"), light}, {QStringLiteral("dark"), dark}});
}

std::optional<ConfigValue> IconPickerModel::writingLight(const std::optional<ConfigValue>& value,
                                                         const QString& text) {
    if (isLightDark(value))
        return lightDark(text, darkString(value));
    if (text.isEmpty())
        return std::nullopt;
    return ConfigValue(text);
}

std::optional<ConfigValue> IconPickerModel::writingDark(const std::optional<ConfigValue>& value,
                                                        const QString& text) {
    return lightDark(lightString(value), text);
}

std::optional<ConfigValue> IconPickerModel::toggledDark(const std::optional<ConfigValue>& value) {
    const QString light = lightString(value);
    if (isLightDark(value)) {
        if (light.isEmpty())
            return std::nullopt;
        return ConfigValue(light);
    }
    return lightDark(light, light);
}
