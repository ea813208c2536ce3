#pragma once

#include <QList>
#include <QString>

// What the icon library sheet shows: the icons known for the active Jamf Pro
// server, or Jamf's App Installers catalogue. The raw value is also the label.
enum class JamfIconLibrarySource { uploaded, appInstallers };

namespace JamfIconLibrarySources {
// "Jamf Pro icons", "App Installers".
QString title(JamfIconLibrarySource source);
const QList<JamfIconLibrarySource>& allCases();
} // namespace JamfIconLibrarySources
