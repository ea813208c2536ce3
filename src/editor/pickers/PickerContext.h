#pragma once

class FilePanels;
class IconLibraryStore;
class InstallomatorCatalog;
class JamfLookups;
class JamfProConnections;
class ProjectModel;
class QNetworkAccessManager;
class UserDefaults;

// What the pickers work with, handed in by whoever places them: the saved Jamf Pro
// connections, the icon library, the look-up cache, the Installomator catalogue,
// the user defaults store (Defaults::iconUploadRemoveWhiteBackground), the network manager
// that loads images, the file panels, and the open project (none outside a
// document window). Nothing here is owned; everything outlives the pickers.
struct PickerContext {
    JamfProConnections* connections = nullptr;
    IconLibraryStore* library = nullptr;
    JamfLookups* lookups = nullptr;
    const InstallomatorCatalog* catalogue = nullptr;
    UserDefaults* defaults = nullptr;
    QNetworkAccessManager* network = nullptr;
    FilePanels* panels = nullptr;
    ProjectModel* project = nullptr;

    // The process-wide stores and the platform's panels, for the given project.
    static PickerContext shared(ProjectModel* project);
};
