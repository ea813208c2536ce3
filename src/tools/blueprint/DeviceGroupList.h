#pragma once

#include "services/PlatformClient.h"

#include <QCoroTask>

#include <optional>

class PlatformConnection;

// The computer groups of the Jamf Platform a connection reaches, or the text of why they
// couldn't be listed; nothing at all when the connection is not set up (no client to ask).
// Each state says in its own words what the failure means for it.
struct DeviceGroupList {
    QList<PlatformClient::DeviceGroup> groups;
    std::optional<QString> failure;

    static QCoro::Task<std::optional<DeviceGroupList>> load(PlatformConnection& connection);
};
