#pragma once

#include <functional>

class QString;

class FilePanels;
class IconLibraryStore;
class InstallomatorCatalog;
class JamfLookups;
class JamfProConnections;
class ProjectModel;
class QNetworkAccessManager;
class QWidget;
class UserDefaults;

// What the pickers work with, handed in by whoever places them: the saved Jamf Pro
// connections, the icon library, the look-up cache, the Installomator catalogue,
// the user defaults store (Defaults::iconUploadRemoveWhiteBackground), the network manager
// that loads images, the file panels, and the open project (none outside a
// document window). Nothing here is owned; everything outlives the pickers. Every
// store is given at construction (the composition root, or a test), so none is
// ever null and none is the process's by default.
struct PickerContext {
    PickerContext(JamfProConnections& connections, IconLibraryStore& library, JamfLookups& lookups,
                  const InstallomatorCatalog& catalogue, UserDefaults& defaults,
                  QNetworkAccessManager& network, FilePanels& panels, ProjectModel* project = nullptr);

    JamfProConnections* connections;
    IconLibraryStore* library;
    JamfLookups* lookups;
    const InstallomatorCatalog* catalogue;
    UserDefaults* defaults;
    QNetworkAccessManager* network;
    FilePanels* panels;
    ProjectModel* project;
    // Where no project was given: the project of the window a widget sits in, asked
    // when it is needed (a field made before it has a window finds it later).
    std::function<ProjectModel*(const QWidget*)> projectOf;

    // Whether the app bundle at the path is on this computer; none asks the
    // file system.
    std::function<bool(const QString& appPath)> appIsInstalled;

    // `project`, else what projectOf says for `widget`.
    ProjectModel* projectFor(const QWidget* widget) const;
};
