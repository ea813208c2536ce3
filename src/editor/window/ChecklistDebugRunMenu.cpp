/*
 * Adds the Setup Checklist actions to the shared DebugToolMenu and ties them to the runner. The
 * result of each run goes to reportFailure, and edits to the checklist or the welcome part go to
 * the runner's scheduleReload. The constructor calls follow() last, once the actions and
 * connections are in place.
 */
#include "ChecklistDebugRunMenu.h"

#include "editor/core/SetupChecklistDebugRunner.h"

#include "model/ProjectModel.h"

#include <QMenu>
#include <QPointer>

ChecklistDebugRunMenu::ChecklistDebugRunMenu(ProjectModel& model, SetupChecklistDebugRunner& runner,
                                             QWidget* parent)
    : DebugToolMenu(QStringLiteral("debug.checklist.menu"), model, runner,
                    {QStringLiteral("Run the real Setup Checklist app in DEBUG mode with this profile"),
                     QStringLiteral("Installed at /Applications"),
                     QStringLiteral("Download Setup Checklist…")},
                    parent),
      m_debugRunner(runner) {
    QMenu* items = menu();
    // Turns null if the model is deleted first; a run action then does nothing.
    QPointer<ProjectModel> target(&model);
    auto runWith = [this, target](bool welcome) {
        if (target)
            reportFailure(m_debugRunner.run(target.data(), welcome));
    };

    m_runWelcome = items->addAction(QStringLiteral("Run Welcome, then Setup Checklist"));
    m_runWelcome->setObjectName(QStringLiteral("debug.checklist.runWelcome"));
    // On macOS Qt::CTRL stands for the Command key, so this is Shift-Command-R.
    m_runWelcome->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R));
    // Limits the shortcut to the active window, so with several projects open it runs the one in
    // front.
    m_runWelcome->setShortcutContext(Qt::WindowShortcut);
    addAction(m_runWelcome); // the shortcut works while the menu is closed
    connect(m_runWelcome, &QAction::triggered, this, [runWith] { runWith(true); });

    // Has no text yet because its name depends on the running state; showRunItems sets it.
    m_runChecklist = items->addAction(QString());
    m_runChecklist->setObjectName(QStringLiteral("debug.checklist.run"));
    connect(m_runChecklist, &QAction::triggered, this, [runWith] { runWith(false); });

    addAutoReload(QStringLiteral("debug.checklist.autoReload"));

    m_reset = items->addAction(QStringLiteral("Reset step statuses"));
    m_reset->setObjectName(QStringLiteral("debug.checklist.reset"));
    connect(m_reset, &QAction::triggered, this, [this] { m_debugRunner.resetStatuses(); });

    addQuit(QStringLiteral("Quit Setup Checklist"), QStringLiteral("debug.checklist.quit"));
    addInstalled(
        QStringLiteral("debug.checklist.download"), SetupChecklistDebugRunner::downloadURL(),
        QStringLiteral("DEBUG mode: steps change nothing; reads both domains from ~/Library/Preferences."));

    // Inside the constructor the plain name means the parameter, which is not captured here;
    // this-> reaches the accessor.
    const auto reload = [this] { m_debugRunner.scheduleReload(&this->model()); };
    connect(&model, &ProjectModel::setupChecklistChanged, this, reload);
    connect(&model, &ProjectModel::welcomeChanged, this, reload);
    follow();
}

// The action calls run(false) in both states; only its label tells a start from a reload.
// m_runChecklist must exist before the first call.
void ChecklistDebugRunMenu::showRunItems(bool running) {
    m_runChecklist->setText(running ? QStringLiteral("Reload Setup Checklist")
                                    : QStringLiteral("Run Setup Checklist only"));
}
