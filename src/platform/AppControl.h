#pragma once

#include <QString>

#include <optional>

// Starting and stopping the outside applications the editor tries a project
// in (Setup Manager, Setup Checklist, Welcome). Applications are named by
// their bundle identifier when running and by their bundle path when launched.
class AppControl {
public:
    virtual ~AppControl() = default;

    // An application bundle exists at the path.
    virtual bool isInstalled(const QString& appPath) = 0;
    // At least one application with the bundle identifier runs.
    virtual bool isRunning(const QString& bundleID) = 0;
    // Asks every running instance to quit; returns at once.
    virtual void terminate(const QString& bundleID) = 0;
    // Ends every running instance without asking.
    virtual void forceTerminate(const QString& bundleID) = 0;
    // Launches and activates the application; none on success, else the
    // platform's description of why it could not be opened.
    virtual std::optional<QString> launch(const QString& appPath) = 0;

    // The system's implementation, made on first use and never freed.
    static AppControl& system();
};
