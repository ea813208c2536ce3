#include "tools/jamf/pages/JamfConnectPage.h"

#include "tools/jamf/JamfConnectCheck.h"
#include "tools/jamf/pages/AgentCheckBlocks.h"

#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

JamfConnectPage::JamfConnectPage(const ToolContext& context, QWidget* parent)
    : JamfConnectPage(context, std::make_shared<JamfConnectCheck>(context.runner()), parent) {}

JamfConnectPage::JamfConnectPage(const ToolContext& context, std::shared_ptr<JamfConnectCheck> check,
                                 QWidget* parent)
    : ToolPage(context, nullptr, parent), m_check(std::move(check)) {
    m_blocks = std::make_unique<AgentCheckBlocks>(
        *this, context,
        AgentCheckBlocks::Options{
            QStringLiteral("jamfConnect"),
            QStringLiteral("Checks the Jamf Connect app, login window, settings, launch agents and "
                           "signed-in user. Read-only, no password needed."),
            QStringLiteral("For full troubleshooting logs, Jamf's own collector is “jamfconnect "
                           "logs” in Terminal, or hold Command and click the Jamf logo at the "
                           "login window."),
            QStringLiteral("JamfConnect-"), [this] {
                if (!m_check->running())
                    PageTask::run(m_check, &JamfConnectCheck::run);
            }});
    m_logsButton = new LookButton(QStringLiteral("Show Recent Logs"), LookButton::Style::bordered);
    m_logsButton->setObjectName(QStringLiteral("jamfConnect.logs"));
    m_logsButton->setToolTip(
        QStringLiteral("Shows the last hour of Jamf Connect's own log entries (subsystems "
                       "com.jamf.connect and com.jamf.connect.login)."));
    connect(m_logsButton, &QPushButton::clicked, this,
            [this] { PageTask::run(m_check, &JamfConnectCheck::showLogs); });
    m_blocks->addButton(m_logsButton);
    m_logs =
        new OutputBox(context, {QString(), AgentCheckBlocks::datedName(QStringLiteral("JamfConnectLogs-")),
                                QStringLiteral("Nothing yet."), QStringLiteral("Recent logs"), true});
    m_logs->setObjectName(QStringLiteral("jamfConnect.recentLogs"));
    addContent(m_logs);

    connect(m_check.get(), &JamfConnectCheck::changed, this, &JamfConnectPage::sync);
    sync();
}

JamfConnectPage::~JamfConnectPage() = default;

void JamfConnectPage::sync() {
    m_blocks->show(m_check->running(), m_check->rows());
    m_logs->setText(m_check->logs());
    m_logs->setVisible(!m_check->logs().isEmpty());
}
