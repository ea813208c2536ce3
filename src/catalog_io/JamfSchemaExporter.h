#pragma once

#include "model/ConfigDict.h"
#include "model/DomainSpec.h"
#include "model/KeySpec.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The Jamf Pro custom JSON schema of a domain, built from its key catalogue
// alone: it describes the keys, never a configuration's values.
namespace JamfSchemaExporter {

QJsonObject manifest(Domain domain);
QJsonObject manifest(const DomainSpec& spec);

// One member per key, numbered 10, 20, 30 … in list order; a repeated key's
// later record wins.
QJsonObject properties(const KeySpecList& keys);
QJsonObject property(const KeySpec& spec, int order);

// Dates, data and dictionaries have no schema form: none.
std::optional<QJsonValue> jsonValue(const ConfigValue& value);

// The note about versions, Jamf Pro, renamed keys and what a schema cannot
// express; none when there is nothing to say.
std::optional<QString> infoText(const KeySpec& spec);

// The file bytes: the platform serializer, pretty-printed, keys sorted.
QByteArray serialize(const QJsonObject& manifest);

} // namespace JamfSchemaExporter
