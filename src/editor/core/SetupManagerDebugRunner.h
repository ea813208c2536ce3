#pragma once

#include "DebugRunner.h"

#include "model/ConfigDict.h"

#include <QCoroTask>
#include <QString>

// Tries a project's Setup Manager configuration in the real Setup Manager on
// this Mac, in its DEBUG mode with a simulated management server. The
// composition root makes the process's one.
class SetupManagerDebugRunner : public DebugRunner {
    Q_OBJECT
public:
    static constexpr const char* appPath = "/Applications/Utilities/Setup Manager.app";
    static QString downloadURL();

    SetupManagerDebugRunner(AppControl& apps, PreferenceDomainWriter& prefs, QObject* parent = nullptr);

    // $HOME/Library/Preferences/com.jamf.setupmanager.plist (for messages).
    QString prefsPath() const;

    QCoro::Task<> run(ProjectModel* model);
    // Asks Setup Manager to quit, without waiting or forcing.
    void quit() override;

    // The export's configuration with "DEBUG" true, "simulateMDM" naming the
    // target, the server's computer-identifier placeholder replaced by "debug"
    // and the "$EMAIL" enrollment user left out.
    static ConfigDict debugDict(const ProjectModel& model);
    // Throws DebugRunError.
    void writePreferences(const ProjectModel& model) override;

protected:
    void reload(ProjectModel* model) override;
};
