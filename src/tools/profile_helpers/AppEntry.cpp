#include "AppEntry.h"

#include "model/Uuid.h"

AppEntry AppEntry::typedIn(const QString& bundleID) {
    return AppEntry{Uuid::make(), bundleID, bundleID, QString(), std::nullopt, std::nullopt};
}
