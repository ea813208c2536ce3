#include "SidebarServices.h"

#include "catalog_io/InstallomatorCatalog.h"

#include <QWidget>

bool SidebarServices::front(const QWidget* widget) const {
    if (isFrontWindow)
        return isFrontWindow(widget);
    return widget->window()->isActiveWindow();
}

const InstallomatorCatalog& SidebarServices::catalogue() const {
    return *pickers.catalogue;
}
