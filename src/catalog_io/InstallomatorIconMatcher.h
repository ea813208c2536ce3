#pragma once

#include "model/AppInstallerTitle.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Finds the Jamf Pro App Installers title that belongs to an Installomator
// label, so an action can borrow the title's icon.
namespace InstallomatorIconMatcher {
using Index = QHash<QString, AppInstallerTitle>;

// Build suffixes tried when stripping a label, in order.
const QStringList& suffixes();

// Lower case, letters and digits only (any script).
QString normalize(const QString& text);
// The normalized label without build suffixes; at least three characters stay.
QString stripped(const QString& label);
// Each title under its normalized name and the normalized last component of
// its bundle identifier; the first title wins a shared key.
Index index(const QList<AppInstallerTitle>& titles);
// Tries the display name, the label and the stripped label, in that order.
std::optional<AppInstallerTitle> match(const QString& label, const QString& prettyName, const Index& in);
} // namespace InstallomatorIconMatcher
