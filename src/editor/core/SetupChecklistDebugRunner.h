#pragma once

#include "DebugRunner.h"

#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QCoroTask>
#include <QString>

// Tries a project's Setup Checklist and Welcome configuration in the real
// tools on this Mac, in their DEBUG mode: writes both preference domains,
// stops running instances, launches one of them. Setup Checklist or Welcome
// running counts as running. The composition root makes the process's one.
class SetupChecklistDebugRunner : public DebugRunner {
    Q_OBJECT
public:
    static constexpr const char* appPath = "/Applications/Setup Checklist.app";
    static constexpr const char* welcomeAppPath =
        "/Applications/Setup Checklist.app/Contents/Resources/Welcome.app";
    static QString downloadURL();

    SetupChecklistDebugRunner(AppControl& apps, PreferenceDomainWriter& prefs, QObject* parent = nullptr);

    QCoro::Task<> run(ProjectModel* model, bool welcome);
    void quit() override;
    // Clears the step statuses and Welcome's completed flag the tools keep.
    void resetStatuses();

    // The configuration written for setupChecklist or welcome: the export's,
    // with "DEBUG" true and the tools' run-state keys left out. Empty for
    // setupManager, which this runner does not write.
    static ConfigDict debugDict(const ProjectModel& model, Domain domain);
    // Throws DebugRunError naming the first domain that could not be written.
    void writePreferences(const ProjectModel& model) override;

protected:
    // An edit reloads Setup Checklist, never Welcome.
    void reload(ProjectModel* model) override;
};
