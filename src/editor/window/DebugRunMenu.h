#pragma once

#include "DebugToolMenu.h"

class ProjectModel;
class SetupManagerDebugRunner;
class QAction;

// The toolbar's test-run menu on the Setup Manager tab: run or reload the
// project in the real Setup Manager, reload on edits, quit it.
class DebugRunMenu : public DebugToolMenu {
    Q_OBJECT
public:
    DebugRunMenu(ProjectModel& model, SetupManagerDebugRunner& runner, QWidget* parent = nullptr);

    QAction* runAction() const { return m_run; }

protected:
    void showRunItems(bool running) override;

private:
    SetupManagerDebugRunner& m_debugRunner;
    QAction* m_run = nullptr;
};
