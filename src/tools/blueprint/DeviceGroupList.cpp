#include "tools/blueprint/DeviceGroupList.h"

#include "model/UserFacingError.h"
#include "services/PlatformConnection.h"

QCoro::Task<std::optional<DeviceGroupList>> DeviceGroupList::load(PlatformConnection& connection) {
    const std::shared_ptr<PlatformClient> client = co_await connection.client();
    if (!client)
        co_return std::nullopt;
    DeviceGroupList list;
    try {
        list.groups = co_await client->computerGroups();
    } catch (const UserFacingError& e) {
        list.failure = e.message();
    }
    co_return list;
}
