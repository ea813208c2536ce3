#pragma once

#include "DebugRunStatus.h"
#include "DebugRunSupport.h"

#include "model/ConfigDict.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class AppControl;
class PreferenceDomainWriter;
class ProjectModel;

// Tries a project's Setup Manager configuration in the real Setup Manager on
// this Mac, in its DEBUG mode with a simulated management server. Every
// outcome lands in lastMessage; nothing throws to the caller. One
// process-wide instance.
class SetupManagerDebugRunner : public QObject {
    Q_OBJECT
public:
    static constexpr const char* appPath = "/Applications/Utilities/Setup Manager.app";
    static QString downloadURL();

    static SetupManagerDebugRunner& shared();

    SetupManagerDebugRunner(AppControl& apps, PreferenceDomainWriter& prefs, QObject* parent = nullptr);

    // lastMessage and autoReload, observed by the test-run menus.
    DebugRunStatus& status() { return m_status; }
    const std::optional<QString>& lastMessage() const { return m_status.lastMessage(); }

    bool isInstalled() const;
    bool isRunning() const;
    // $HOME/Library/Preferences/com.jamf.setupmanager.plist (for messages).
    QString prefsPath() const;

    QCoro::Task<> run(ProjectModel* model);
    // Asks Setup Manager to quit, without waiting or forcing.
    void quit();
    void scheduleReload(ProjectModel* model);
    bool reloadPending() const { return m_reload.pending(); }

    // The export's configuration with "DEBUG" true, "simulateMDM" naming the
    // target, the server's computer-identifier placeholder replaced by "debug"
    // and the "$EMAIL" enrollment user left out.
    static ConfigDict debugDict(const ProjectModel& model);
    // Throws DebugRunError.
    void writePreferences(const ProjectModel& model);

    // Tests only.
    void setSleeper(DebugRunSupport::Sleeper sleep) { m_sleep = std::move(sleep); }

private:
    AppControl& m_apps;
    PreferenceDomainWriter& m_prefs;
    DebugRunSupport::Sleeper m_sleep;
    DebugRunSupport::Debouncer m_reload;
    DebugRunStatus m_status;
};
