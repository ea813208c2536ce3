#pragma once

#include "ToolBadge.h"

#include "model/CheckRow.h"

#include <QList>
#include <QString>

#include <optional>

// The wording of every status badge, built from a command's output, a set of
// check rows or a pair of counts. The quick checks and the tools' own pages
// use the same builders, so a tile says the same whichever of them ran.
namespace Badges {

// "All checks pass"; one failing row as its short label and its value in
// lower case; else how many need attention. Rows that are only informational
// never count as failures.
ToolBadge security(const QList<CheckRow>& rows);
// The short form of a security-posture row label ("Firewall", "SIP", …).
QString shortName(const QString& label);
// How full the startup volume is, in whole percent; none without a size.
std::optional<ToolBadge> disk(qint64 free, qint64 total);
ToolBadge network(int failed, int total);
// From `fdesetup status`: encrypting or decrypting first, then on or off.
ToolBadge fileVault(const QString& output);
// From `profiles status -type enrollment`.
ToolBadge enrollment(const QString& output);
// From `app-sso platform -s`: whether the device is registered.
ToolBadge psso(const QString& output);
// From `profiles status -type bootstraptoken`; none when it says neither.
std::optional<ToolBadge> bootstrap(const QString& output);
ToolBadge apps(int rejected, int total);
// A read that could not run: "Couldn't check".
ToolBadge unchecked();

} // namespace Badges
