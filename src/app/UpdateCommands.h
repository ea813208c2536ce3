#pragma once

class AppUpdater;
class QAction;
class QObject;

// The menu command "Check for Updates…": enabled exactly while the updater
// says a check may start; choosing it asks the updater's controller for a
// user-initiated check. The action owns its model.
namespace UpdateCommands {

QAction* makeAction(AppUpdater& updater, QObject* parent);

} // namespace UpdateCommands
