#include "app/CheckForUpdatesModel.h"

#include "platform/Updater.h"

CheckForUpdatesModel::CheckForUpdatesModel(Updater* updater, QObject* parent) : QObject(parent) {
    if (!updater)
        return;
    // The model is the connection's context, so a value that arrives after it is gone is dropped.
    m_subscription =
        connect(updater, &Updater::canCheckForUpdatesChanged, this, &CheckForUpdatesModel::setCanCheck);
    setCanCheck(updater->canCheckForUpdates());
}

CheckForUpdatesModel::~CheckForUpdatesModel() {
    disconnect(m_subscription);
}

void CheckForUpdatesModel::setCanCheck(bool canCheck) {
    if (m_canCheck == canCheck)
        return;
    m_canCheck = canCheck;
    emit canCheckChanged(canCheck);
}
