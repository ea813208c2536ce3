#pragma once

#include "platform/UserDefault.h"

// Every user default the program reads or writes, each with its key, its type and
// the value it has while nothing of that type is stored. Stored files rely on the
// keys and types: never change either. A new default is one more line here,
//     inline const UserDefault<bool> someChoice{"someChoice", false};
// read with Defaults::someChoice.value(), written with .set(…) and observed with
// .observe(this, …); nothing else in the tree spells its key.
namespace Defaults {

// --- Application: start-up, documents, crash reports, the mascot -------------

// The path the program starts in: "home", "tools" or "ondrel".
inline const UserDefault<QString> startIn{"startIn", QStringLiteral("home")};
// Written at every start so that no window state is restored.
inline const UserDefault<bool> quitAlwaysKeepsWindows{"NSQuitAlwaysKeepsWindows", false};
inline const UserDefault<bool> persistenceIgnoreState{"ApplePersistenceIgnoreState", false};
// Project files opened last, newest first.
inline const UserDefault<QStringList> recentDocuments{"recentDocuments", {}};
// Compact JSON: project path → {"server", "date"} (RecentProjectServer).
inline const UserDefault<QByteArray> recentProjectServers{"recentProjectServers", {}};
// The answer to the crash-report question; absent until the user answers, so it
// is read with stored() (CrashReporting::choice).
inline const UserDefault<bool> sendCrashReports{"sendCrashReports", false};
inline const UserDefault<bool> pobbinAlways{"pobbinAlways", false};
inline const UserDefault<bool> pobbinDryRun{"pobbinDryRun", false};

// --- Jamf services ------------------------------------------------------------

// Compact JSON array of the saved connections (JamfProConnections).
inline const UserDefault<QByteArray> jamfProConnections{"jamfProConnections", {}};
inline const UserDefault<QString> jamfProActiveConnection{"jamfProActiveConnection", {}};
inline const UserDefault<QString> platformRegion{"platformRegion", QStringLiteral("us")};
inline const UserDefault<QString> platformClientID{"platformClientID", {}};
inline const UserDefault<QString> platformEnvironmentID{"platformEnvironmentID", {}};

// --- Profile editor -----------------------------------------------------------

// "XML" or "JSON"; any other text reads as XML (InspectorFormatSetting).
inline const UserDefault<QString> inspectorFormat{"inspectorFormat", QStringLiteral("XML")};
// Only read, never written by the program.
inline const UserDefault<bool> legacyFind{"legacyFind", false};
// Icons sent from the icon library have their white background made transparent.
inline const UserDefault<bool> iconUploadRemoveWhiteBackground{"iconUpload.removeWhiteBackground", false};

// --- Tools window -------------------------------------------------------------

// Tool identifiers joined by "|" (ToolList).
inline const UserDefault<QString> favoriteTools{
    "favoriteTools", QStringLiteral("showMeYourID|computerLookup|securityPosture|logCollector")};
inline const UserDefault<QString> recentTools{"recentTools", {}};
// Identifiers of the tools whose guide is collapsed, joined by "|".
inline const UserDefault<QString> collapsedGuides{"collapsedGuides", {}};
// Where the scratchpad is kept instead of its standard file, when not empty.
inline const UserDefault<QString> scratchpadFile{"scratchpadFile", {}};
// Whether the scratchpad panel is open; kept across launches.
inline const UserDefault<bool> scratchpadOpen{"scratchpadOpen", false};
// The welcome sheet has come up once by itself; never reset by the program.
inline const UserDefault<bool> welcomeSeen{"welcomeSeen", false};
// Only read: when true, every tools window starts from the default favourites,
// no recents and a closed scratchpad.
inline const UserDefault<bool> resetToolPrefs{"resetToolPrefs", false};
// Only read: a tool identifier that the tools window opens each time it comes on screen.
inline const UserDefault<QString> openTool{"openTool", {}};

// --- Wi-Fi debug test -----------------------------------------------------------

// The active run: its folder's absolute path (a test is active exactly while it is not
// empty), its start in seconds since 1970 and its 6E mode ("Automatic" or "Off"). A
// finished or cancelled run clears the folder only.
inline const UserDefault<QString> wifiRoamActiveFolder{"wifiRoam.activeFolder", {}};
inline const UserDefault<double> wifiRoamActiveStart{"wifiRoam.activeStart", 0.0};
inline const UserDefault<QString> wifiRoamActiveMode{"wifiRoam.activeMode", QStringLiteral("Automatic")};

} // namespace Defaults
