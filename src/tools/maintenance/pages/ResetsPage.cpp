#include "tools/maintenance/pages/ResetsPage.h"

#include "tools/maintenance/Resets.h"

#include "look/Card.h"
#include "look/ConfirmButton.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "toolkit/ActionList.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QDate>

namespace {

QString resultFileName() {
    return QStringLiteral("Resets-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

} // namespace

ResetsPage::ResetsPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_resets(std::make_shared<Resets>(context.runner())) {
    auto* card = new Card(QStringLiteral("Resets"));
    auto run = [this](const QString& id, QCoro::Task<void> (Resets::*action)()) {
        auto* button = new LookButton(QStringLiteral("Run"), LookButton::Style::bordered);
        button->setObjectName(id);
        connect(button, &QPushButton::clicked, this, [this, action] { start(action); });
        return button;
    };
    auto confirm = [this](const QString& title, const QString& id, QCoro::Task<void> (Resets::*action)()) {
        auto* button = new ConfirmButton(title, Tokens::warning(), [this, action] { start(action); });
        button->setObjectName(id);
        return button;
    };
    m_rows = new ActionList({
        {QStringLiteral("network"), QStringLiteral("Flush DNS Cache"),
         QStringLiteral("Clears cached DNS answers. Try it after a DNS or VPN change."),
         QStringLiteral("dscacheutil -flushcache; killall -HUP mDNSResponder"),
         run(QStringLiteral("reset.flushDNS"), &Resets::flushDNS)},
        {QStringLiteral("square.grid.3x3"), QStringLiteral("Rebuild Launch Services"),
         QStringLiteral(
             "Fixes wrong Open With lists, duplicate apps and apps that won't open by double-click."),
         QStringLiteral("lsregister -gc; lsregister -r -f -all local,system,user"),
         run(QStringLiteral("reset.launchServices"), &Resets::rebuildLaunchServices)},
        {QStringLiteral("photo.stack"), QStringLiteral("Clear Icon Cache"),
         QStringLiteral("Clears this user's icon caches and restarts the Dock. Fixes stale or blank icons."),
         QStringLiteral("rm -rf $(getconf DARWIN_USER_CACHE_DIR)com.apple.iconservices*; killall Dock"),
         confirm(QStringLiteral("Clear"), QStringLiteral("reset.clearIcons"), &Resets::clearIcons)},
        {QStringLiteral("magnifyingglass"), QStringLiteral("Rebuild Spotlight Index"),
         QStringLiteral(
             "Erases and rebuilds the index for the startup disk. Search is incomplete for a while "
             "afterwards."),
         QStringLiteral("mdutil -E /"),
         confirm(QStringLiteral("Rebuild"), QStringLiteral("reset.spotlight"), &Resets::rebuildSpotlight)},
        {QStringLiteral("dock.rectangle"), QStringLiteral("Restart Dock and Finder"),
         QStringLiteral("Quits and reopens the Dock and Finder."), QStringLiteral("killall Dock Finder"),
         run(QStringLiteral("reset.dockFinder"), &Resets::restartDockAndFinder)},
    });
    card->addContent(m_rows);
    addContent(card);

    m_output = new OutputBox(context, {QString(), resultFileName(), QStringLiteral("Nothing yet."),
                                       QStringLiteral("Result"), false});
    m_output->setObjectName(QStringLiteral("reset.output"));
    addContent(m_output);

    connect(m_resets.get(), &Resets::changed, this, [this] {
        m_output->setText(m_resets->output());
        m_rows->setEnabled(!m_resets->busy());
    });
}

ResetsPage::~ResetsPage() = default;

void ResetsPage::start(QCoro::Task<void> (Resets::*action)()) {
    if (m_resets->busy())
        return;
    PageTask::run(m_resets, action);
}
