#include "PickerContext.h"

PickerContext::PickerContext(JamfProConnections& connections, IconLibraryStore& library, JamfLookups& lookups,
                             const InstallomatorCatalog& catalogue, UserDefaults& defaults,
                             QNetworkAccessManager& network, FilePanels& panels, ProjectModel* project)
    : connections(&connections), library(&library), lookups(&lookups), catalogue(&catalogue),
      defaults(&defaults), network(&network), panels(&panels), project(project) {}

ProjectModel* PickerContext::projectFor(const QWidget* widget) const {
    if (project)
        return project;
    return projectOf ? projectOf(widget) : nullptr;
}
