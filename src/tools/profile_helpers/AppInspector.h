#pragma once

#include "AppEntry.h"
#include "exec/CommandRunner.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// Reads an application bundle and its code signature into an AppEntry.
namespace AppInspector {

// None when the bundle cannot be read or has no bundle identifier; a missing or
// failing signature (/usr/bin/codesign) only leaves the team empty and the requirement absent.
QCoro::Task<std::optional<AppEntry>> inspect(QString bundlePath, CommandRunner& runner);

// From `codesign -dvv` output: the value of the first "TeamIdentifier=" line, or
// empty when there is none or it is "not set".
QString teamID(const QString& output);
// From `codesign -d -r-` output: the text after the first "designated => ".
std::optional<QString> codeRequirement(const QString& output);

} // namespace AppInspector
