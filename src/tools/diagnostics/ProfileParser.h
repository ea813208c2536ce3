#pragma once

#include "model/ConfigDict.h"
#include "model/ConfigValue.h"
#include "tools/diagnostics/InstalledProfile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Reads what "profiles show -output stdout-xml" prints and turns payloads back into
// XML with secret-looking values masked. Pure functions; bad input gives empty results.
namespace ProfileParser {

struct Result {
    QList<InstalledProfile> profiles; // device profiles first, then every user's by name
    // Each profile's items exactly as read, keyed by InstalledProfile::id(); never masked.
    QHash<QString, QList<ConfigDict>> raw;
};

// What a secret value is shown as: four bullets, " redacted ", four bullets.
extern const QString mask;

Result parse(const QByteArray& output);
bool isSecret(const QString& key);
ConfigValue redact(const ConfigValue& value, const std::optional<QString>& key = std::nullopt);
// XML property-list text of the masked list; the empty string when it cannot be written.
QString xml(const QList<ConfigDict>& payloads);

} // namespace ProfileParser
