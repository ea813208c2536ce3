#pragma once

#include <QToolButton>

class ProjectModel;
class SetupChecklistDebugRunner;
class QAction;

// The toolbar's test-run menu on the Setup Checklist tab: run Welcome and
// Setup Checklist with the project, reload on edits, reset step statuses, quit.
class ChecklistDebugRunMenu : public QToolButton {
    Q_OBJECT
public:
    ChecklistDebugRunMenu(ProjectModel& model, SetupChecklistDebugRunner& runner, QWidget* parent = nullptr);

    // Re-reads whether the tools run; the menu also does so each time it opens.
    void refresh();

    QAction* runWelcomeAction() const { return m_runWelcome; }
    QAction* runChecklistAction() const { return m_runChecklist; }
    QAction* autoReloadAction() const { return m_autoReload; }
    QAction* resetAction() const { return m_reset; }
    QAction* quitAction() const { return m_quit; }
    QAction* installedAction() const { return m_installed; }

private:
    ProjectModel& m_model;
    SetupChecklistDebugRunner& m_runner;
    QAction* m_runWelcome = nullptr;
    QAction* m_runChecklist = nullptr;
    QAction* m_autoReload = nullptr;
    QAction* m_reset = nullptr;
    QAction* m_quit = nullptr;
    QAction* m_installed = nullptr;
};
