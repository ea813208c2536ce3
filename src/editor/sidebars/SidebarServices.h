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
// - `chooseSaveFile`: asks where to save a file, proposing a name (none when
//   cancelled; default: the system save dialog);
// - `chooseDocument`: asks for an agreement step's document (none when
//   cancelled; default: the system open panel);
// - `pickers`: what the picker controls of the sections and editors work with,
//   given at construction; its Installomator catalogue is the one the search reads.
struct SidebarServices {
    explicit SidebarServices(PickerContext pickerContext) : pickers(std::move(pickerContext)) {}

    JamfProConnections* connections = nullptr;
    std::function<bool(const QWidget*)> isFrontWindow{};
    std::function<std::optional<QList<AppInstallerTitle>>()> appInstallerTitles{};
    std::function<void()> loadAppInstallerTitles{};
    std::function<std::optional<QString>(QWidget* parent, const QString& proposedName)> chooseSaveFile{};
    std::function<std::optional<QString>(QWidget* parent)> chooseDocument{};
    PickerContext pickers;

    bool front(const QWidget* widget) const;
    const InstallomatorCatalog& catalogue() const;
};
