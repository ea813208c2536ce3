#include "JamfProtectPage.h"

#include "JamfProtectCheck.h"

#include "tools/diagnostics/CheckResults.h"
#include "widgets/Card.h"
#include "widgets/LookButton.h"
#include "widgets/OutputBox.h"
#include "widgets/PageTask.h"
#include "widgets/Tokens.h"
#include "widgets/ToneLabel.h"

#include <QDate>
#include <QHBoxLayout>

JamfProtectPage::JamfProtectPage(const ToolContext& context, QWidget* parent)
    : JamfProtectPage(context, std::make_shared<JamfProtectCheck>(context.runner()), parent) {}

JamfProtectPage::JamfProtectPage(const ToolContext& context, std::shared_ptr<JamfProtectCheck> check,
                                 QWidget* parent)
    : ToolPage(context, nullptr, parent), m_check(std::move(check)) {
    auto* top = new Card;
    auto* buttons = new QHBoxLayout;
    m_run = new LookButton(QStringLiteral("Run Checks"), LookButton::Style::prominent);
    m_run->setObjectName(QStringLiteral("jamfProtect.run"));
    m_run->setToolTip(QStringLiteral(
        "Checks the Jamf Protect app, system extension, launch daemon and agent status. Read-only."));
    connect(m_run, &QPushButton::clicked, this, [this] {
        if (!m_check->running())
            PageTask::run(m_check, &JamfProtectCheck::runChecks);
    });
    buttons->addWidget(m_run, 0, Qt::AlignVCenter);
    m_admin = new LookButton(QStringLiteral("Read Agent Status as Admin"), LookButton::Style::bordered);
    m_admin->setObjectName(QStringLiteral("jamfProtect.admin"));
    m_admin->setToolTip(QStringLiteral(
        "protectctl wouldn't answer without an administrator. Asks for an admin password; changes nothing."));
    connect(m_admin, &QPushButton::clicked, this, [this] {
        if (!m_check->running())
            PageTask::run(m_check, &JamfProtectCheck::runAsAdmin);
    });
    buttons->addWidget(m_admin, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    top->addContent(buttons);
    auto* help =
        new ToneLabel(QStringLiteral("Agent status comes from protectctl info. “Protected” is healthy; "
                                     "Enrolling, Missing Plan, Disconnected and Missing CA need attention."),
                      Tokens::help(), ToneLabel::secondary());
    help->setWordWrap(true);
    top->addContent(help);
    addContent(top);

    m_results = new CheckResults;
    m_results->setObjectName(QStringLiteral("jamfProtect.results"));
    addContent(m_results);
    m_output = new OutputBox(context, {QString(),
                                       QStringLiteral("JamfProtect-") +
                                           QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                                           QStringLiteral(".txt"),
                                       QStringLiteral("Nothing yet."), QStringLiteral("Report"), false});
    m_output->setObjectName(QStringLiteral("jamfProtect.report"));
    addContent(m_output);

    connect(m_check.get(), &JamfProtectCheck::changed, this, &JamfProtectPage::sync);
    sync();
}

JamfProtectPage::~JamfProtectPage() = default;

void JamfProtectPage::sync() {
    const bool running = m_check->running();
    m_run->setText(running ? QStringLiteral("Checking…") : QStringLiteral("Run Checks"));
    m_run->setEnabled(!running);
    m_admin->setVisible(m_check->needsAdmin());
    m_admin->setEnabled(!running);
    const QList<CheckRow>& rows = m_check->rows();
    if (m_results->rows() != rows)
        m_results->setRows(rows);
    m_results->setVisible(!rows.isEmpty());
    m_output->setText(CheckResults::report(rows));
    m_output->setVisible(!rows.isEmpty());
}
