#pragma once

#include "editor/pickers/PickerContext.h"
#include "model/AppInstallerTitle.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class InstallomatorCatalog;
class JamfProConnections;
class QWidget;

// What the sidebars need from outside the project and its window, handed in by
// whoever builds them (the composition root, or a test):
// - `connections`: the saved Jamf Pro connections, for icon uploads; none
//   means every upload reports that it needs a connection;
// - `isFrontWindow`: whether a widget's window is the front project window,
//   the only one that carries out the Edit menu's item commands (default:
//   the window is the active one);
// - `appInstallerTitles` / `loadAppInstallerTitles`: the Jamf Pro App
//   Installers titles once loaded, and the request to load them, for the icons
//   of Installomator actions (none until the look-ups are wired);
// - `pickers`: what the picker controls of the sections and editors work with,
//   given at construction; its Installomator catalogue is the one the search reads,
//   its file panels are the ones every section and sheet asks.
struct SidebarServices {
    explicit SidebarServices(PickerContext pickerContext) : pickers(std::move(pickerContext)) {}

    JamfProConnections* connections = nullptr;
    std::function<bool(const QWidget*)> isFrontWindow{};
    std::function<std::optional<QList<AppInstallerTitle>>()> appInstallerTitles{};
    std::function<void()> loadAppInstallerTitles{};
    PickerContext pickers;

    bool front(const QWidget* widget) const;
    const InstallomatorCatalog& catalogue() const;
};
