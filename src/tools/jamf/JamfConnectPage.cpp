#include "JamfConnectPage.h"

#include "JamfConnectCheck.h"

#include "tools/diagnostics/CheckResults.h"
#include "widgets/Card.h"
#include "widgets/LookButton.h"
#include "widgets/OutputBox.h"
#include "widgets/PageTask.h"
#include "widgets/Tokens.h"
#include "widgets/ToneLabel.h"

#include <QDate>
#include <QHBoxLayout>

namespace {

QString dated(const QString& prefix) {
    return prefix + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
}

} // namespace

JamfConnectPage::JamfConnectPage(const ToolContext& context, QWidget* parent)
    : JamfConnectPage(context, std::make_shared<JamfConnectCheck>(context.runner()), parent) {}

JamfConnectPage::JamfConnectPage(const ToolContext& context, std::shared_ptr<JamfConnectCheck> check,
                                 QWidget* parent)
    : ToolPage(context, nullptr, parent), m_check(std::move(check)) {
    auto* top = new Card;
    auto* buttons = new QHBoxLayout;
    m_run = new LookButton(QStringLiteral("Run Checks"), LookButton::Style::prominent);
    m_run->setObjectName(QStringLiteral("jamfConnect.run"));
    m_run->setToolTip(QStringLiteral("Checks the Jamf Connect app, login window, settings, launch agents and "
                                     "signed-in user. Read-only, no password needed."));
    connect(m_run, &QPushButton::clicked, this, [this] {
        if (!m_check->running())
            PageTask::run(m_check, &JamfConnectCheck::run);
    });
    buttons->addWidget(m_run, 0, Qt::AlignVCenter);
    m_logsButton = new LookButton(QStringLiteral("Show Recent Logs"), LookButton::Style::bordered);
    m_logsButton->setObjectName(QStringLiteral("jamfConnect.logs"));
    m_logsButton->setToolTip(
        QStringLiteral("Shows the last hour of Jamf Connect's own log entries (subsystems "
                       "com.jamf.connect and com.jamf.connect.login)."));
    connect(m_logsButton, &QPushButton::clicked, this,
            [this] { PageTask::run(m_check, &JamfConnectCheck::showLogs); });
    buttons->addWidget(m_logsButton, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    top->addContent(buttons);
    auto* help =
        new ToneLabel(QStringLiteral("For full troubleshooting logs, Jamf's own collector is “jamfconnect "
                                     "logs” in Terminal, or hold Command and click the Jamf logo at the "
                                     "login window."),
                      Tokens::help(), ToneLabel::secondary());
    help->setWordWrap(true);
    top->addContent(help);
    addContent(top);

    m_results = new CheckResults;
    m_results->setObjectName(QStringLiteral("jamfConnect.results"));
    addContent(m_results);
    m_output = new OutputBox(context, {QString(), dated(QStringLiteral("JamfConnect-")),
                                       QStringLiteral("Nothing yet."), QStringLiteral("Report"), false});
    m_output->setObjectName(QStringLiteral("jamfConnect.report"));
    addContent(m_output);
    m_logs = new OutputBox(context, {QString(), dated(QStringLiteral("JamfConnectLogs-")),
                                     QStringLiteral("Nothing yet."), QStringLiteral("Recent logs"), true});
    m_logs->setObjectName(QStringLiteral("jamfConnect.recentLogs"));
    addContent(m_logs);

    connect(m_check.get(), &JamfConnectCheck::changed, this, &JamfConnectPage::sync);
    sync();
}

JamfConnectPage::~JamfConnectPage() = default;

void JamfConnectPage::sync() {
    const bool running = m_check->running();
    m_run->setText(running ? QStringLiteral("Checking…") : QStringLiteral("Run Checks"));
    m_run->setEnabled(!running);
    const QList<CheckRow>& rows = m_check->rows();
    if (m_results->rows() != rows)
        m_results->setRows(rows);
    m_results->setVisible(!rows.isEmpty());
    m_output->setText(CheckResults::report(rows));
    m_output->setVisible(!rows.isEmpty());
    m_logs->setText(m_check->logs());
    m_logs->setVisible(!m_check->logs().isEmpty());
}
