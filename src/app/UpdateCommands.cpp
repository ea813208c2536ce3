#include "app/UpdateCommands.h"

#include "app/AppUpdater.h"
#include "app/CheckForUpdatesModel.h"
#include "platform/Updater.h"

#include <QAction>

namespace UpdateCommands {

QAction* makeAction(AppUpdater& updater, QObject* parent) {
    auto* action = new QAction(QStringLiteral("Check for Updates…"), parent);
    action->setObjectName(QStringLiteral("menu.checkForUpdates"));
    action->setMenuRole(QAction::ApplicationSpecificRole);
    auto* model = new CheckForUpdatesModel(updater.controller(), action);
    action->setEnabled(model->canCheck());
    QObject::connect(model, &CheckForUpdatesModel::canCheckChanged, action, &QAction::setEnabled);
    QObject::connect(action, &QAction::triggered, action, [&updater] {
        if (Updater* controller = updater.controller())
            controller->checkForUpdates();
    });
    return action;
}

} // namespace UpdateCommands
