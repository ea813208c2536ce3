#include "PickerContext.h"

#include "JamfLookups.h"

#include "catalog_io/InstallomatorCatalog.h"
#include "platform/UserDefaults.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "toolkit/FilePanels.h"

PickerContext PickerContext::shared(ProjectModel* project) {
    PickerContext context;
    context.connections = &JamfProConnections::shared();
    context.library = &IconLibraryStore::shared();
    context.lookups = &JamfLookups::shared();
    context.catalogue = &InstallomatorCatalog::shared();
    context.defaults = &UserDefaults::standard();
    context.network = JamfProClient::defaultSession();
    context.panels = &FilePanels::system();
    context.project = project;
    return context;
}

ProjectModel* PickerContext::projectFor(const QWidget* widget) const {
    if (project)
        return project;
    return projectOf ? projectOf(widget) : nullptr;
}
