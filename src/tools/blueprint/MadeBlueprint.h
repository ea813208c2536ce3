#pragma once

#include "services/PlatformClient.h"

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

// The blueprint a tool created last, which both blueprint tools offer to delete again.
namespace MadeBlueprint {

// Deletes the blueprint `id` and gives the status line that says how it went. On
// success `made` is forgotten only while it still names that blueprint: one
// created while the delete was under way stays on record.
QCoro::Task<QString> remove(std::shared_ptr<PlatformClient> client, QString id, std::optional<QString>& made);

} // namespace MadeBlueprint
