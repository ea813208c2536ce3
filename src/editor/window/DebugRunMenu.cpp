#include "DebugRunMenu.h"

#include "editor/core/SetupManagerDebugRunner.h"

#include "model/ProjectModel.h"

#include <QMenu>
#include <QPointer>

DebugRunMenu::DebugRunMenu(ProjectModel& model, SetupManagerDebugRunner& runner, QWidget* parent)
    : DebugToolMenu(QStringLiteral("debug.manager.menu"), model, runner,
                    {QStringLiteral("Run the real Setup Manager app in DEBUG mode with this profile"),
                     QStringLiteral("Installed at /Applications/Utilities"),
                     QStringLiteral("Download Setup Manager…")},
                    parent),
      m_debugRunner(runner) {
    m_run = menu()->addAction(QString());
    m_run->setObjectName(QStringLiteral("debug.manager.run"));
    m_run->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R));
    m_run->setShortcutContext(Qt::WindowShortcut);
    addAction(m_run); // the shortcut works while the menu is closed
    QPointer<ProjectModel> target(&model);
    connect(m_run, &QAction::triggered, this, [this, target] {
        if (target)
            reportFailure(m_debugRunner.run(target.data()));
    });

    addAutoReload(QStringLiteral("debug.manager.autoReload"));
    addQuit(QStringLiteral("Quit Setup Manager"), QStringLiteral("debug.manager.quit"));
    addInstalled(
        QStringLiteral("debug.manager.download"), SetupManagerDebugRunner::downloadURL(),
        QStringLiteral("DEBUG mode: no installs run; reads the profile from ~/Library/Preferences."));

    connect(&model, &ProjectModel::setupManagerChanged, this,
            [this] { m_debugRunner.scheduleReload(&this->model()); });
    follow();
}

void DebugRunMenu::showRunItems(bool running) {
    m_run->setText(running ? QStringLiteral("Reload in Setup Manager")
                           : QStringLiteral("Run in Setup Manager"));
}
