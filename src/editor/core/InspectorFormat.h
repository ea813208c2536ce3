#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The text form of the inspector. The raw value is shown and stored.
enum class InspectorFormat { xml, json };

QString rawValue(InspectorFormat format);
// Exactly "XML" or "JSON"; anything else is no format.
std::optional<InspectorFormat> inspectorFormatFromRaw(const QString& raw);
const QList<InspectorFormat>& allInspectorFormats();

// The chosen form (Defaults::inspectorFormat), shared by every window: a change
// made in one inspector reaches the others through changed().
class InspectorFormatSetting : public QObject {
    Q_OBJECT
public:
    static InspectorFormatSetting& shared();

    // A stored value that is not a raw value reads as XML.
    InspectorFormat current() const;
    void set(InspectorFormat format);

signals:
    void changed();
};
