#include "tools/identity/pages/PssoPage.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/StandIn.h"
#include "toolkit/OutputBox.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QUrl>

PssoPage::PssoPage(const ToolContext& context, QWidget* parent, Opener opener)
    : ToolPage(context, nullptr, parent),
      m_controls(new ReportControls(context, QStringLiteral("PSSO-"), this)), m_runner(context.runner()),
      m_opener(opener ? std::move(opener) : Opener([](const QUrl& url) { StandIn::open(url); })) {
    auto* read = new Card(QStringLiteral("Read"));
    auto* readRow = new QHBoxLayout;
    LookButton* status = m_controls->readButton(
        QStringLiteral("PSSO Status"),
        QStringLiteral(
            "Shows Platform SSO registration for this Mac and user. (null) means not set up. Read-only."),
        true);
    status->setObjectName(QStringLiteral("psso.status"));
    connect(status, &QPushButton::clicked, this, [this] { readStatus(); });
    LookButton* logs = m_controls->readButton(
        QStringLiteral("Recent SSO Logs (10 min)"),
        QStringLiteral("Shows the last 10 minutes of Platform SSO log messages."), false);
    logs->setObjectName(QStringLiteral("psso.logs"));
    connect(logs, &QPushButton::clicked, this, [this] { readLogs(); });
    readRow->addWidget(status);
    readRow->addWidget(logs);
    readRow->addStretch(1);
    read->addContent(readRow);
    auto* readHelp = new ToneLabel(
        QStringLiteral(
            "Apple documents <code>app-sso platform -s</code> as diagnostic output, not for scripting, so "
            "this shows it as-is. Registration state, IdP and token dates are in the Device, Login and User "
            "blocks."),
        Tokens::help(), ToneLabel::secondary());
    readHelp->setTextFormat(Qt::RichText);
    readHelp->setWordWrap(true);
    read->addContent(readHelp);
    addContent(read);

    auto* repair = new Card(QStringLiteral("Repair and debug"));
    auto* repairRow = new QHBoxLayout;
    auto button = [&](const QString& title, const QString& tip, const QString& id) {
        auto* b = new LookButton(title, LookButton::Style::bordered);
        b->setToolTip(tip);
        b->setObjectName(id);
        repairRow->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("Open Users & Groups"),
                   QStringLiteral("Opens System Settings > Users & Groups, where Platform SSO Repair lives."),
                   QStringLiteral("psso.openUsers")),
            &QPushButton::clicked, this, [this] {
                m_opener(QUrl(
                    QStringLiteral("x-apple.systempreferences:com.apple.Users-Groups-Settings.extension")));
            });
    connect(button(QStringLiteral("Turn On Debug Logging"),
                   QStringLiteral(
                       "Keeps detailed Platform SSO logs so they show up in a sysdiagnose. Asks for an "
                       "admin password."),
                   QStringLiteral("psso.debugOn")),
            &QPushButton::clicked, this, [this] { setDebug(true); });
    connect(button(QStringLiteral("Reset Logging"),
                   QStringLiteral("Turns Platform SSO logging back to normal. Asks for an admin password."),
                   QStringLiteral("psso.debugReset")),
            &QPushButton::clicked, this, [this] { setDebug(false); });
    repairRow->addStretch(1);
    repair->addContent(repairRow);
    auto* repairHelp = new ToneLabel(
        QStringLiteral(
            "There is no command that re-registers Platform SSO. Repair is in Users & Groups: Network "
            "Account Server, Edit, Repair. Debug logging keeps AppSSO detail so it lands in a sysdiagnose. "
            "It asks for an admin password."),
        Tokens::help(), ToneLabel::secondary());
    repairHelp->setWordWrap(true);
    repair->addContent(repairHelp);
    m_debugLabel = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_debugLabel->setObjectName(QStringLiteral("psso.debugStatus"));
    m_debugLabel->setTextFormat(Qt::PlainText);
    m_debugLabel->setWordWrap(true);
    m_debugLabel->setVisible(false);
    repair->addContent(m_debugLabel);
    addContent(repair);

    m_controls->output()->setObjectName(QStringLiteral("psso.output"));
    addContent(m_controls->output());
    contentLayout()->addStretch(1);
}

void PssoPage::readStatus() {
    m_controls->run({{QStringLiteral("app-sso platform -s"),
                      QStringLiteral("/usr/bin/app-sso"),
                      {QStringLiteral("platform"), QStringLiteral("-s")}}},
                    true);
}

void PssoPage::readLogs() {
    m_controls->run({{QStringLiteral("AppSSO log, last 10 minutes"),
                      QStringLiteral("/usr/bin/log"),
                      {QStringLiteral("show"), QStringLiteral("--last"), QStringLiteral("10m"),
                       QStringLiteral("--style"), QStringLiteral("compact"), QStringLiteral("--predicate"),
                       QStringLiteral("subsystem == \"com.apple.AppSSO\"")}}});
}

void PssoPage::setDebug(bool on) {
    QPointer<PssoPage> self(this);
    const QString line =
        on ? QStringLiteral("/usr/bin/log config --mode 'level:debug,persist:debug' --subsystem "
                            "com.apple.AppSSO 2>&1")
           : QStringLiteral("/usr/bin/log config --reset --subsystem com.apple.AppSSO 2>&1");
    [](QPointer<PssoPage> page, CommandRunner* runner, QString command, bool turnOn) -> QCoro::Task<void> {
        const ShellResult result = co_await runner->runAsAdmin(command);
        if (!page)
            co_return; // the line is shown on the page only
        page->m_debugStatus = result.status != 0 ? QStringLiteral("Cancelled or failed: ") + result.combined()
                              : turnOn           ? QStringLiteral("Debug logging on for com.apple.AppSSO.")
                                                 : QStringLiteral("Logging reset.");
        page->m_debugLabel->setText(*page->m_debugStatus);
        page->m_debugLabel->setVisible(true);
    }(self, &m_runner, line, on);
}
