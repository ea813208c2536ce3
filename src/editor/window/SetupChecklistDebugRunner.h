#pragma once

#include "DebugRunStatus.h"
#include "DebugRunSupport.h"

#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class AppControl;
class PreferenceDomainWriter;
class ProjectModel;

// Tries a project's Setup Checklist and Welcome configuration in the real
// tools on this Mac, in their DEBUG mode: writes both preference domains,
// stops running instances, launches one of them. Every outcome lands in
// lastMessage; nothing throws to the caller. One process-wide instance.
class SetupChecklistDebugRunner : public QObject {
    Q_OBJECT
public:
    static constexpr const char* appPath = "/Applications/Setup Checklist.app";
    static constexpr const char* welcomeAppPath =
        "/Applications/Setup Checklist.app/Contents/Resources/Welcome.app";
    static QString downloadURL();

    static SetupChecklistDebugRunner& shared();

    SetupChecklistDebugRunner(AppControl& apps, PreferenceDomainWriter& prefs, QObject* parent = nullptr);

    // lastMessage and autoReload, observed by the test-run menus.
    DebugRunStatus& status() { return m_status; }
    const std::optional<QString>& lastMessage() const { return m_status.lastMessage(); }

    bool isInstalled() const;
    // Setup Checklist or Welcome runs.
    bool isRunning() const;

    QCoro::Task<> run(ProjectModel* model, bool welcome);
    void quit();
    // Clears the step statuses and Welcome's completed flag the tools keep.
    void resetStatuses();
    // After 1.2 s without a further call, runs Setup Checklist (never Welcome),
    // while automatic reloading is on and the tool is installed.
    void scheduleReload(ProjectModel* model);
    bool reloadPending() const { return m_reload.pending(); }

    // The configuration written for setupChecklist or welcome: the export's,
    // with "DEBUG" true and the tools' run-state keys left out. Empty for
    // setupManager, which this runner does not write.
    static ConfigDict debugDict(const ProjectModel& model, Domain domain);
    // Throws DebugRunError naming the first domain that could not be written.
    void writePreferences(const ProjectModel& model);

    // Tests only.
    void setSleeper(DebugRunSupport::Sleeper sleep) { m_sleep = std::move(sleep); }

private:
    QStringList bundleIDs() const;

    AppControl& m_apps;
    PreferenceDomainWriter& m_prefs;
    DebugRunSupport::Sleeper m_sleep;
    DebugRunSupport::Debouncer m_reload;
    DebugRunStatus m_status;
};
