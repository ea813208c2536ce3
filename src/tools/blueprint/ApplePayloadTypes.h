#pragma once

#include <QSet>
#include <QString>

namespace ApplePayloadTypes {

// The payload types Apple defines for configuration profiles.
const QSet<QString>& all();

} // namespace ApplePayloadTypes
