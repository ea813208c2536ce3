#pragma once

#include "model/CheckRow.h"

#include "model/ConfigDict.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules behind the Jamf Connect and Jamf Protect checks: what was read from the
// Mac (command output, a property list, a path) turned into result lines. Runs no
// command and keeps no state.
namespace JamfAgents {

// Authorization mechanisms whose names begin with one of these belong to macOS.
const QStringList& appleMechanismPrefixes();

struct SystemExtension {
    bool found = false;
    bool active = false;
    QString team;
    QString state;

    friend bool operator==(const SystemExtension&, const SystemExtension&) = default;
};

// The "mechanisms" of the right system.login.console as `security authorizationdb read` prints it.
QStringList loginMechanisms(const QString& output);
CheckRow loginWindow(const QStringList& mechanisms);
// Whether a configuration profile, a local file or nothing sets the domain.
CheckRow prefSource(const QString& domain, const QString& root = QString());
// The signed-in state, shown but never judged; keys that could hold secrets are left out.
QList<CheckRow> stateRows(const ConfigDict& state, const QDateTime& now);
// The extension's line of `systemextensionsctl list`. After an upgrade the old copy
// stays listed until the next restart, possibly first; the activated and enabled
// line is taken when there is one, else the first that names the bundle.
SystemExtension systemExtension(const QString& output, const QString& bundleID);
QList<CheckRow> protectRows(const ConfigDict& info);
// The bundle's short version, "unknown version" when it has none; none when nothing is there.
std::optional<QString> appVersion(const QString& bundlePath);

} // namespace JamfAgents
