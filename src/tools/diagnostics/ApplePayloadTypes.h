#pragma once

#include <QSet>
#include <QString>

// The payload types that are Apple payloads; any other type is custom settings
// for a preference domain. Membership is exact and case-sensitive.
namespace ApplePayloadTypes {
// Built once on first use; safe to read from any thread afterwards.
const QSet<QString>& all();
} // namespace ApplePayloadTypes
