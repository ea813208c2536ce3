#pragma once

#include "DebugRunStatus.h"
#include "DebugRunSupport.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppControl;
class PreferenceDomainWriter;
class ProjectModel;

// What the Setup Manager and Setup Checklist test runners share: the tool at its fixed
// path, the bundles that count as it running, the status line and automatic reload the
// menus observe, and the steps of a run (write the preferences, stop what runs, launch).
// Every outcome lands in lastMessage; nothing throws to the caller.
class DebugRunner : public QObject {
    Q_OBJECT
public:
    // lastMessage and autoReload, observed by the test-run menus.
    DebugRunStatus& status() { return m_status; }
    const std::optional<QString>& lastMessage() const { return m_status.lastMessage(); }

    // Whether the last run ended without launching the tool (its reason is in lastMessage).
    bool lastRunFailed() const { return m_lastRunFailed; }

    bool isInstalled() const;
    // Any of the tool's bundles runs.
    bool isRunning() const;

    virtual void quit() = 0;
    // After 1.2 s without a further call, runs the tool again as an edit asks, while
    // automatic reloading is on and the tool is installed.
    void scheduleReload(ProjectModel* model);
    bool reloadPending() const { return m_reload.pending(); }

    // Throws DebugRunError.
    virtual void writePreferences(const ProjectModel& model) = 0;

    // Tests only.
    void setSleeper(DebugRunSupport::Sleeper sleep) { m_sleep = std::move(sleep); }

protected:
    enum class Stop { whenRunning, always };

    DebugRunner(QString appPath, QStringList bundleIDs, AppControl& apps, PreferenceDomainWriter& prefs,
                QObject* parent);

    // The run the tool's own run() takes: `notInstalled` when the tool is missing, else
    // the preferences written, the tool's bundles stopped, `launchPath` launched and
    // `launched(time)` reported.
    QCoro::Task<> start(ProjectModel* model, QString notInstalled, Stop stop, QString launchPath,
                        std::function<QString(const QString& time)> launched);
    // What an edit runs once the reload delay has passed.
    virtual void reload(ProjectModel* model) = 0;

    const QStringList& bundleIDs() const { return m_bundleIDs; }
    AppControl& apps() { return m_apps; }
    PreferenceDomainWriter& prefs() { return m_prefs; }
    const PreferenceDomainWriter& prefs() const { return m_prefs; }
    const DebugRunSupport::Sleeper& sleeper() const { return m_sleep; }

private:
    const QString m_appPath;
    const QStringList m_bundleIDs;
    AppControl& m_apps;
    PreferenceDomainWriter& m_prefs;
    DebugRunSupport::Sleeper m_sleep;
    DebugRunSupport::Debouncer m_reload;
    DebugRunStatus m_status;
    bool m_lastRunFailed = false;
};
