/*
 * Shows two cards and an output box, and turns button clicks into fixed system commands, a logging
 * switch or a jump to System Settings. The two reads go through the shared report controls, which
 * run the command and put its text in the output box. Debug logging has its own shared object: a
 * click starts its task, and its changed signal leads back to syncDebug, so the buttons and the
 * note follow its state and not the click. The constructor does all the wiring, and the read and
 * debug methods can also be called directly.
 */
#include "tools/identity/pages/PssoPage.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/StandIn.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QHBoxLayout>
#include <QUrl>

// An empty opener, the default argument, is replaced by one that calls StandIn::open, so m_opener
// can be called without a check. The report controls are made here in the initializer list because
// the body already asks them for buttons and for the output box.
PssoPage::PssoPage(const ToolContext& context, QWidget* parent, Opener opener)
    : ToolPage(context, nullptr, parent),
      m_controls(new ReportControls(context, QStringLiteral("PSSO-"), this)),
      m_debug(std::make_shared<SsoDebugLogging>(context.runner())),
      m_opener(opener ? std::move(opener) : Opener([](const QUrl& url) { StandIn::open(url); })) {
    auto* read = new Card(QStringLiteral("Read"));
    auto* readRow = new QHBoxLayout;
    // The last argument marks this button as the tinted one, whose text changes to "Reading…"
    // during a run. The log button passes false and is only disabled.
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
    // Set explicitly because the text carries code tags that must be rendered as markup.
    readHelp->setTextFormat(Qt::RichText);
    readHelp->setWordWrap(true);
    read->addContent(readHelp);
    addContent(read);

    auto* repair = new Card(QStringLiteral("Repair and debug"));
    auto* repairRow = new QHBoxLayout;
    // Adds each button to the row as it makes it, so the order of the calls below is the order on
    // screen. Capturing by reference is fine because the lambda is used only inside this
    // constructor.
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
    QPushButton* debugOn = button(
        QStringLiteral("Turn On Debug Logging"),
        QStringLiteral("Keeps detailed Platform SSO logs so they show up in a sysdiagnose. Asks for an "
                       "admin password."),
        QStringLiteral("psso.debugOn"));
    connect(debugOn, &QPushButton::clicked, this, [this] { setDebug(true); });
    QPushButton* debugReset =
        button(QStringLiteral("Reset Logging"),
               QStringLiteral("Turns Platform SSO logging back to normal. Asks for an admin password."),
               QStringLiteral("psso.debugReset"));
    connect(debugReset, &QPushButton::clicked, this, [this] { setDebug(false); });
    // Kept together so that syncDebug can disable both at once. The Users & Groups button is left
    // out, since it doesn't touch the logging state.
    m_debugButtons = {debugOn, debugReset};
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
    // The status is shown literally, so angle brackets in it are not taken for markup.
    m_debugLabel->setTextFormat(Qt::PlainText);
    m_debugLabel->setWordWrap(true);
    // Hidden until there is a status to show; syncDebug sets the text and the visibility together.
    m_debugLabel->setVisible(false);
    repair->addContent(m_debugLabel);
    addContent(repair);
    // With the page as receiver, Qt drops the connection when the page is destroyed, so a logging
    // change that ends later can't call into a deleted page.
    connect(m_debug.get(), &SsoDebugLogging::changed, this, &PssoPage::syncDebug);

    m_controls->output()->setObjectName(QStringLiteral("psso.output"));
    addContent(m_controls->output());
    contentLayout()->addStretch(1);
}

// The final true asks for posting: once the command has ended, its text also goes to the status
// reading, or the reading is told that nothing was read if the command never started.
void PssoPage::readStatus() {
    m_controls->run({{QStringLiteral("app-sso platform -s"),
                      QStringLiteral("/usr/bin/app-sso"),
                      {QStringLiteral("platform"), QStringLiteral("-s")}}},
                    true);
}

// Leaves posting at its default of false, so log text reaches the output box but never replaces
// the status reading. The predicate is one argument; the quotes inside it belong to the
// predicate's own syntax.
void PssoPage::readLogs() {
    m_controls->run({{QStringLiteral("AppSSO log, last 10 minutes"),
                      QStringLiteral("/usr/bin/log"),
                      {QStringLiteral("show"), QStringLiteral("--last"), QStringLiteral("10m"),
                       QStringLiteral("--style"), QStringLiteral("compact"), QStringLiteral("--predicate"),
                       QStringLiteral("subsystem == \"com.apple.AppSSO\"")}}});
}

void PssoPage::setDebug(bool on) {
    PageTask::run(m_debug, &SsoDebugLogging::set, on);
}

void PssoPage::syncDebug() {
    // Turning on and resetting share one busy state, so while either runs neither button can start
    // the other.
    for (QPushButton* button : m_debugButtons)
        button->setEnabled(!m_debug->busy());
    // Without a status the label gets an empty text and is hidden, so it takes no room in the
    // card.
    m_debugLabel->setText(m_debug->status().value_or(QString()));
    m_debugLabel->setVisible(m_debug->status().has_value());
}
