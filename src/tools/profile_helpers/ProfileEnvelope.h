#pragma once

#include <QString>

class ConfigDict;

namespace ProfileEnvelope {

// The whole unsigned .mobileconfig around one payload, as XML property-list text
// with every dictionary's keys in ascending order. Both PayloadUUIDs are drawn
// anew on every call; the identifiers depend only on the slug. Empty text when
// the content holds text a property list cannot carry.
QString xml(const QString& name, const QString& payloadType, const QString& slug, const ConfigDict& content);

} // namespace ProfileEnvelope
