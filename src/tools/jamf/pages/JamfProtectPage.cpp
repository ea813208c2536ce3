#include "tools/jamf/pages/JamfProtectPage.h"

#include "tools/jamf/JamfProtectCheck.h"
#include "tools/jamf/pages/AgentCheckBlocks.h"

#include "look/LookButton.h"
#include "toolkit/PageTask.h"

JamfProtectPage::JamfProtectPage(const ToolContext& context, QWidget* parent)
    : JamfProtectPage(context, std::make_shared<JamfProtectCheck>(context.runner()), parent) {}

JamfProtectPage::JamfProtectPage(const ToolContext& context, std::shared_ptr<JamfProtectCheck> check,
                                 QWidget* parent)
    : ToolPage(context, nullptr, parent), m_check(std::move(check)) {
    m_blocks = std::make_unique<AgentCheckBlocks>(
        *this, context,
        AgentCheckBlocks::Options{
            QStringLiteral("jamfProtect"),
            QStringLiteral(
                "Checks the Jamf Protect app, system extension, launch daemon and agent status. Read-only."),
            QStringLiteral("Agent status comes from protectctl info. “Protected” is healthy; "
                           "Enrolling, Missing Plan, Disconnected and Missing CA need attention."),
            QStringLiteral("JamfProtect-"), [this] {
                if (!m_check->running())
                    PageTask::run(m_check, &JamfProtectCheck::runChecks);
            }});
    m_admin = new LookButton(QStringLiteral("Read Agent Status as Admin"), LookButton::Style::bordered);
    m_admin->setObjectName(QStringLiteral("jamfProtect.admin"));
    m_admin->setToolTip(QStringLiteral(
        "protectctl wouldn't answer without an administrator. Asks for an admin password; changes nothing."));
    connect(m_admin, &QPushButton::clicked, this, [this] {
        if (!m_check->running())
            PageTask::run(m_check, &JamfProtectCheck::runAsAdmin);
    });
    m_blocks->addButton(m_admin);

    connect(m_check.get(), &JamfProtectCheck::changed, this, &JamfProtectPage::sync);
    sync();
}

JamfProtectPage::~JamfProtectPage() = default;

void JamfProtectPage::sync() {
    const bool running = m_check->running();
    m_blocks->show(running, m_check->rows());
    m_admin->setVisible(m_check->needsAdmin());
    m_admin->setEnabled(!running);
}
