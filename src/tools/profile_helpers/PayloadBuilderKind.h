#pragma once

#include <QList>
#include <QString>

namespace PayloadBuilder {

// Which kind of payload the payload builder page builds.
enum class Kind { pppc, loginItems, notifications };
// "PPPC", "Login Items", "Notifications"
QString rawValue(Kind kind);
const QList<Kind>& allKinds();

} // namespace PayloadBuilder
