/*
 * Converts the inspector's text format to and from its raw string, and keeps the current choice in
 * Defaults behind one shared object that signals when the choice changes.
 */
#include "InspectorFormat.h"

#include "platform/Defaults.h"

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
    // Created on first use and not deleted, so its destructor does not run during static teardown.
    static InspectorFormatSetting* setting = new InspectorFormatSetting;
    return *setting;
}

InspectorFormat InspectorFormatSetting::current() const {
    return inspectorFormatFromRaw(Defaults::inspectorFormat.value()).value_or(InspectorFormat::xml);
}

void InspectorFormatSetting::set(InspectorFormat format) {
    if (Defaults::inspectorFormat.stored() == rawValue(format))
        return;
    // Compared before the write, because current() reads the stored value. If an unrecognized
    // string is stored, choosing XML stores "XML" but emits nothing, since XML was already in
    // effect.
    const bool differs = format != current();
    Defaults::inspectorFormat.set(rawValue(format));
    if (differs)
        emit changed();
}
