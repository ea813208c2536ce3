#include "DebugRunMenu.h"

#include "DebugMenuLook.h"
#include "SetupManagerDebugRunner.h"

#include "model/ProjectModel.h"
#include "platform/StandIn.h"
#include "widgets/Tokens.h"

#include <QMenu>
#include <QPointer>

DebugRunMenu::DebugRunMenu(ProjectModel& model, SetupManagerDebugRunner& runner, QWidget* parent)
    : QToolButton(parent), m_model(model), m_runner(runner) {
    setObjectName(QStringLiteral("debug.manager.menu"));
    DebugMenuLook::setUp(this);
    QMenu* items = menu();

    m_run = items->addAction(QString());
    m_run->setObjectName(QStringLiteral("debug.manager.run"));
    m_run->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R));
    m_run->setShortcutContext(Qt::WindowShortcut);
    addAction(m_run); // the shortcut works while the menu is closed
    QPointer<ProjectModel> target(&m_model);
    connect(m_run, &QAction::triggered, this, [this, target] {
        if (target)
            m_runner.run(target.data());
    });

    m_autoReload =
        DebugMenuLook::addAutoReload(items, QStringLiteral("debug.manager.autoReload"), m_runner.status(),
                                     [this] { m_runner.scheduleReload(&m_model); });

    m_quit = items->addAction(QStringLiteral("Quit Setup Manager"));
    m_quit->setObjectName(QStringLiteral("debug.manager.quit"));
    connect(m_quit, &QAction::triggered, this, [this] { m_runner.quit(); });

    items->addSeparator();
    m_installed = items->addAction(QString());
    m_installed->setObjectName(QStringLiteral("debug.manager.download"));
    connect(m_installed, &QAction::triggered, this,
            [] { StandIn::open(QUrl(SetupManagerDebugRunner::downloadURL())); });
    DebugMenuLook::addCaption(
        items, QStringLiteral("DEBUG mode: no installs run; reads the profile from ~/Library/Preferences."));

    connect(items, &QMenu::aboutToShow, this, &DebugRunMenu::refresh);
    connect(&m_runner.status(), &DebugRunStatus::lastMessageChanged, this, &DebugRunMenu::refresh);
    connect(&m_runner.status(), &DebugRunStatus::autoReloadChanged, this, &DebugRunMenu::refresh);
    connect(&m_model, &ProjectModel::setupManagerChanged, this,
            [this] { m_runner.scheduleReload(&m_model); });
    refresh();
}

void DebugRunMenu::refresh() {
    const bool running = m_runner.isRunning();
    DebugMenuLook::showRunning(this, running);
    setToolTip(m_runner.lastMessage().value_or(
        QStringLiteral("Run the real Setup Manager app in DEBUG mode with this profile")));
    m_run->setText(running ? QStringLiteral("Reload in Setup Manager")
                           : QStringLiteral("Run in Setup Manager"));
    m_autoReload->setChecked(m_runner.status().autoReload());
    m_quit->setEnabled(running);
    const bool installed = m_runner.isInstalled();
    m_installed->setText(installed ? QStringLiteral("Installed at /Applications/Utilities")
                                   : QStringLiteral("Download Setup Manager…"));
    m_installed->setEnabled(!installed);
    m_installed->setFont(installed ? Tokens::system(10) : QFont());
}
