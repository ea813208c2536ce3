#include "tools/blueprint/MadeBlueprint.h"

#include "model/UserFacingError.h"

namespace MadeBlueprint {

QCoro::Task<QString> remove(std::shared_ptr<PlatformClient> client, QString id,
                            std::optional<QString>& made) {
    try {
        co_await client->deleteBlueprint(id);
    } catch (const UserFacingError& e) {
        co_return QStringLiteral("Couldn't delete: ") + e.message();
    }
    if (made == id)
        made.reset();
    co_return QStringLiteral("Deleted blueprint ") + id + QLatin1Char('.');
}

} // namespace MadeBlueprint
