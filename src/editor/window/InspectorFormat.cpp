#include "InspectorFormat.h"

#include "app/AppDefaults.h"

QString rawValue(InspectorFormat format) {
    return format == InspectorFormat::json ? QStringLiteral("JSON") : QStringLiteral("XML");
}

std::optional<InspectorFormat> inspectorFormatFromRaw(const QString& raw) {
    if (raw == QLatin1String("XML"))
        return InspectorFormat::xml;
    if (raw == QLatin1String("JSON"))
        return InspectorFormat::json;
    return std::nullopt;
}

const QList<InspectorFormat>& allInspectorFormats() {
    static const QList<InspectorFormat> all{InspectorFormat::xml, InspectorFormat::json};
    return all;
}

InspectorFormatSetting& InspectorFormatSetting::shared() {
    static InspectorFormatSetting* setting = new InspectorFormatSetting;
    return *setting;
}

InspectorFormat InspectorFormatSetting::current() const {
    return inspectorFormatFromRaw(AppDefaults::string(QLatin1String(key))).value_or(InspectorFormat::xml);
}

void InspectorFormatSetting::set(InspectorFormat format) {
    if (AppDefaults::string(QLatin1String(key)) == rawValue(format))
        return;
    const bool differs = format != current();
    AppDefaults::setValue(QLatin1String(key), ConfigValue(rawValue(format)));
    if (differs)
        emit changed();
}
