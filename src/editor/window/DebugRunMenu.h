#pragma once

#include <QToolButton>

class ProjectModel;
class SetupManagerDebugRunner;
class QAction;

// The toolbar's test-run menu on the Setup Manager tab: run or reload the
// project in the real Setup Manager, reload on edits, quit it.
class DebugRunMenu : public QToolButton {
    Q_OBJECT
public:
    DebugRunMenu(ProjectModel& model, SetupManagerDebugRunner& runner, QWidget* parent = nullptr);

    // Re-reads whether Setup Manager runs; the menu also does so each time it opens.
    void refresh();

    QAction* runAction() const { return m_run; }
    QAction* autoReloadAction() const { return m_autoReload; }
    QAction* quitAction() const { return m_quit; }
    QAction* installedAction() const { return m_installed; }

private:
    ProjectModel& m_model;
    SetupManagerDebugRunner& m_runner;
    QAction* m_run = nullptr;
    QAction* m_autoReload = nullptr;
    QAction* m_quit = nullptr;
    QAction* m_installed = nullptr;
};
