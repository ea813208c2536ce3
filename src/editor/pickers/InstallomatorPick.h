#pragma once

#include "catalog_io/InstallomatorLabel.h"
#include "model/AppInstallerTitle.h"
#include "model/ConfigDict.h"

#include <QList>

#include <optional>

// What picking an Installomator label does to a Setup Manager action.
namespace InstallomatorPick {

// The App Installers titles once they are loaded; none while they are not.
using Titles = std::optional<QList<AppInstallerTitle>>;

// The action with "icon" set to the icon of the App Installers title that matches
// the label, when the titles are loaded and one matches (the key keeps its place);
// otherwise unchanged.
ConfigDict withAppInstallersIcon(ConfigDict action, const InstallomatorLabel& label, const Titles& titles);

// The action after a pick: "installomator" becomes the label; "label" becomes the
// display name while it is empty or still the new action's "Installomator"; "icon"
// becomes the catalogue's icon (the App Installers one when known) while it is
// empty, not a string, or still "symbol:arrow.down.circle". Keys that were absent
// are appended in the order "installomator", "label", "icon".
ConfigDict picked(const ConfigDict& action, const InstallomatorLabel& label, const Titles& titles);

} // namespace InstallomatorPick
