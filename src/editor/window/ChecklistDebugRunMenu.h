#pragma once

#include "DebugToolMenu.h"

class ProjectModel;
class SetupChecklistDebugRunner;
class QAction;

// The toolbar's test-run menu on the Setup Checklist tab: run Welcome and
// Setup Checklist with the project, reload on edits, reset step statuses, quit.
class ChecklistDebugRunMenu : public DebugToolMenu {
    Q_OBJECT
public:
    ChecklistDebugRunMenu(ProjectModel& model, SetupChecklistDebugRunner& runner, QWidget* parent = nullptr);

    QAction* runWelcomeAction() const { return m_runWelcome; }
    QAction* runChecklistAction() const { return m_runChecklist; }
    QAction* resetAction() const { return m_reset; }

protected:
    void showRunItems(bool running) override;

private:
    SetupChecklistDebugRunner& m_debugRunner;
    QAction* m_runWelcome = nullptr;
    QAction* m_runChecklist = nullptr;
    QAction* m_reset = nullptr;
};
