#include "app/AppUpdater.h"

#include "platform/Updater.h"

AppUpdater& AppUpdater::shared() {
    static AppUpdater* instance = new AppUpdater([] { return Updater::startStandard(); });
    return *instance;
}

AppUpdater::AppUpdater(const Factory& factory) {
    if (qEnvironmentVariableIsSet("XCTestConfigurationFilePath"))
        return;
    m_controller = factory();
}

AppUpdater::~AppUpdater() = default;
