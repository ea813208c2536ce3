#include "ProjectServerFlow.h"

#include "PendingProjectOpen.h"
#include "ProjectServerPicker.h"
#include "RecentProjectServer.h"

#include "model/Clock.h"
#include "services/JamfProConnections.h"

#include <QPointer>

#include <memory>

namespace ProjectServerFlow {

namespace {
JamfProConnections*& override() {
    static JamfProConnections* s = nullptr;
    return s;
}
} // namespace

JamfProConnections& store() {
    return override() ? *override() : JamfProConnections::shared();
}

void setStore(JamfProConnections* s) {
    override() = s;
}

void openRecent(QWidget* parent, const QString& path, const std::function<void(const QString&)>& open) {
    JamfProConnections& connections = store();
    if (connections.connections().size() < 2) {
        open(path);
        return;
    }
    const RecentProjectServer recent;
    const PendingProjectOpen pending{
        path, recent.suggestion(path, connections.connections(), connections.activeID())};
    // The answers close the sheet, so they reach it through this holder.
    auto sheet = std::make_shared<QPointer<ProjectServerPicker>>();
    auto onOpen = [sheet, path, open](const QString& id) {
        JamfProConnections& s = store();
        s.setActiveID(id);
        if (const auto active = s.active())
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
