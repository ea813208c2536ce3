#include "ChecklistDebugRunMenu.h"

#include "DebugMenuLook.h"
#include "SetupChecklistDebugRunner.h"

#include "model/ProjectModel.h"
#include "platform/StandIn.h"
#include "widgets/Tokens.h"

#include <QMenu>
#include <QPointer>

ChecklistDebugRunMenu::ChecklistDebugRunMenu(ProjectModel& model, SetupChecklistDebugRunner& runner,
                                             QWidget* parent)
    : QToolButton(parent), m_model(model), m_runner(runner) {
    setObjectName(QStringLiteral("debug.checklist.menu"));
    DebugMenuLook::setUp(this);
    QMenu* items = menu();
    QPointer<ProjectModel> target(&m_model);
    auto runWith = [this, target](bool welcome) {
        if (target)
            m_runner.run(target.data(), welcome);
    };

    m_runWelcome = items->addAction(QStringLiteral("Run Welcome, then Setup Checklist"));
    m_runWelcome->setObjectName(QStringLiteral("debug.checklist.runWelcome"));
    m_runWelcome->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_R));
    m_runWelcome->setShortcutContext(Qt::WindowShortcut);
    addAction(m_runWelcome); // the shortcut works while the menu is closed
    connect(m_runWelcome, &QAction::triggered, this, [runWith] { runWith(true); });

    m_runChecklist = items->addAction(QString());
    m_runChecklist->setObjectName(QStringLiteral("debug.checklist.run"));
    connect(m_runChecklist, &QAction::triggered, this, [runWith] { runWith(false); });

    m_autoReload =
        DebugMenuLook::addAutoReload(items, QStringLiteral("debug.checklist.autoReload"), m_runner.status(),
                                     [this] { m_runner.scheduleReload(&m_model); });

    m_reset = items->addAction(QStringLiteral("Reset step statuses"));
    m_reset->setObjectName(QStringLiteral("debug.checklist.reset"));
    connect(m_reset, &QAction::triggered, this, [this] { m_runner.resetStatuses(); });

    m_quit = items->addAction(QStringLiteral("Quit Setup Checklist"));
    m_quit->setObjectName(QStringLiteral("debug.checklist.quit"));
    connect(m_quit, &QAction::triggered, this, [this] { m_runner.quit(); });

    items->addSeparator();
    m_installed = items->addAction(QString());
    m_installed->setObjectName(QStringLiteral("debug.checklist.download"));
    connect(m_installed, &QAction::triggered, this,
            [] { StandIn::open(QUrl(SetupChecklistDebugRunner::downloadURL())); });
    DebugMenuLook::addCaption(
        items,
        QStringLiteral("DEBUG mode: steps change nothing; reads both domains from ~/Library/Preferences."));

    connect(items, &QMenu::aboutToShow, this, &ChecklistDebugRunMenu::refresh);
    connect(&m_runner.status(), &DebugRunStatus::lastMessageChanged, this, &ChecklistDebugRunMenu::refresh);
    connect(&m_runner.status(), &DebugRunStatus::autoReloadChanged, this, &ChecklistDebugRunMenu::refresh);
    connect(&m_model, &ProjectModel::setupChecklistChanged, this,
            [this] { m_runner.scheduleReload(&m_model); });
    connect(&m_model, &ProjectModel::welcomeChanged, this, [this] { m_runner.scheduleReload(&m_model); });
    refresh();
}

void ChecklistDebugRunMenu::refresh() {
    const bool running = m_runner.isRunning();
    DebugMenuLook::showRunning(this, running);
    setToolTip(m_runner.lastMessage().value_or(
        QStringLiteral("Run the real Setup Checklist app in DEBUG mode with this profile")));
    m_runChecklist->setText(running ? QStringLiteral("Reload Setup Checklist")
                                    : QStringLiteral("Run Setup Checklist only"));
    m_autoReload->setChecked(m_runner.status().autoReload());
    m_quit->setEnabled(running);
    const bool installed = m_runner.isInstalled();
    m_installed->setText(installed ? QStringLiteral("Installed at /Applications")
                                   : QStringLiteral("Download Setup Checklist…"));
    m_installed->setEnabled(!installed);
    m_installed->setFont(installed ? Tokens::system(10) : QFont());
}
