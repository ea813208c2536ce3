#pragma once

#include "app/main/Composition.h"
#include "editor/pickers/PickerContext.h"
#include "editor/sidebars/SidebarServices.h"

// The sidebars of the gallery's pictures: no Jamf Pro connection or App Installers
// titles, the pickers on the process's stores.
inline SidebarServices galleryServices() {
    return SidebarServices(Composition::pickerContext());
}
