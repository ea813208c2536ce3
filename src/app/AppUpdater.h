#pragma once

#include <functional>
#include <memory>

class Updater;

// The process's owner of the update framework's standard controller. Under
// the platform's test runner (XCTestConfigurationFilePath set, even empty) no
// controller is made, so no check ever runs and the menu command stays disabled.
class AppUpdater {
public:
    using Factory = std::function<std::unique_ptr<Updater>()>;

    // The real one, made on first use with Updater::startStandard and never freed.
    static AppUpdater& shared();

    // Tests build their own with a fake factory.
    explicit AppUpdater(const Factory& factory);
    ~AppUpdater();
    AppUpdater(const AppUpdater&) = delete;
    AppUpdater& operator=(const AppUpdater&) = delete;

    // None when update checking is off or the platform has no updater.
    Updater* controller() const { return m_controller.get(); }

private:
    std::unique_ptr<Updater> m_controller;
};
