#include "ProjectServerFlow.h"

#include "PendingProjectOpen.h"
#include "ProjectServerPicker.h"
#include "RecentProjectServer.h"

#include "model/Clock.h"
#include "services/JamfProConnections.h"

#include <QPointer>

#include <memory>

namespace ProjectServerFlow {

void openRecent(QWidget* parent, JamfProConnections& connections, const QString& path,
                const std::function<void(const QString&)>& open) {
    if (connections.connections().size() < 2) {
        open(path);
        return;
    }
    const RecentProjectServer recent;
    const PendingProjectOpen pending{
        path, recent.suggestion(path, connections.connections(), connections.activeID())};
    // The answers close the sheet, so they reach it through this holder.
    auto sheet = std::make_shared<QPointer<ProjectServerPicker>>();
    auto onOpen = [sheet, &connections, path, open](const QString& id) {
        connections.setActiveID(id);
        if (const auto active = connections.active())
            RecentProjectServer().record(active->serverURL, path, Clock::now());
        if (*sheet)
            (*sheet)->finish();
        open(path);
    };
    auto onCancel = [sheet] {
        if (*sheet)
            (*sheet)->finish();
    };
    *sheet =
        new ProjectServerPicker(pending, connections, onOpen, onCancel, parent ? parent->window() : nullptr);
    (*sheet)->show();
}

} // namespace ProjectServerFlow
