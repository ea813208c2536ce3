/*
 * Lists SSO realms and Kerberos tickets, and on request the details of each realm, as one text in
 * the output box. Checking tickets runs three fixed commands through the shared report controls.
 * Realm details need two stages: the realm list is read and parsed first, then one command per
 * name is built and run into the same report. Both share that report, so its running state decides
 * whether a new read may begin.
 */
#include "tools/identity/pages/TicketsPage.h"

#include "catalog_io/JSONCodec.h"
#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/ConfigDict.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QHBoxLayout>

TicketsPage::TicketsPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent),
      m_controls(new ReportControls(context, QStringLiteral("Tickets-"), this)), m_runner(context.runner()) {
    auto* card = new Card;
    auto* row = new QHBoxLayout;
    LookButton* check =
        m_controls->readButton(QStringLiteral("Check Tickets"),
                               QStringLiteral("Lists configured SSO realms and current Kerberos "
                                              "tickets. Read-only."),
                               true);
    check->setObjectName(QStringLiteral("tickets.check"));
    connect(check, &QPushButton::clicked, this, [this] { checkTickets(); });
    LookButton* details = m_controls->readButton(
        QStringLiteral("Realm Details…"),
        QStringLiteral("Shows site, password expiry and other details for each configured realm."), false);
    details->setObjectName(QStringLiteral("tickets.details"));
    connect(details, &QPushButton::clicked, this, [this] { realmDetails(); });
    row->addWidget(check);
    row->addWidget(details);
    row->addStretch(1);
    card->addContent(row);
    auto* help =
        new ToneLabel(QStringLiteral("An empty realm list means the Kerberos SSO extension isn't configured. "
                                     "Whether its ticket appears in klist isn't documented, so treat a "
                                     "missing ticket as a lead, not proof."),
                      Tokens::help(), ToneLabel::secondary());
    help->setWordWrap(true);
    card->addContent(help);
    addContent(card);
    m_controls->output()->setObjectName(QStringLiteral("tickets.output"));
    addContent(m_controls->output());
    contentLayout()->addStretch(1);
}

// The steps are handed over as one list, so their results belong to a single report. The last step
// has an empty argument list, since plain klist prints the tickets themselves.
void TicketsPage::checkTickets() {
    m_controls->run({{QStringLiteral("SSO realms (app-sso -l -j)"),
                      QStringLiteral("/usr/bin/app-sso"),
                      {QStringLiteral("-l"), QStringLiteral("-j")}},
                     {QStringLiteral("Kerberos caches (klist -l)"),
                      QStringLiteral("/usr/bin/klist"),
                      {QStringLiteral("-l")}},
                     {QStringLiteral("Kerberos tickets (klist)"), QStringLiteral("/usr/bin/klist"), {}}});
}

// Tells two cases apart: no value means the text is not JSON, not an array, or an empty array,
// while an empty list means the array had elements but none gave a name. For example, [] gives no
// value and [5] gives an empty list.
std::optional<QStringList> TicketsPage::realmNames(const QByteArray& json) {
    ConfigValue document;
    try {
        document = JSONCodec::decode(QString::fromUtf8(json));
    } catch (const JSONCodec::ParseError&) {
        // Output that isn't JSON, such as an empty text or a plain error message, counts as no
        // realms and doesn't escape as an exception into the task.
        return std::nullopt;
    }
    if (!document.isArray() || document.array().isEmpty())
        return std::nullopt;
    QStringList names;
    for (const ConfigValue& element : document.array()) {
        // Accepts both plain strings and objects with a string under "realm", and skips the rest.
        // For example, ["A", {"realm": "B"}, {"realm": 7}, 5] gives A and B, in that order.
        if (element.isString()) {
            names << element.string();
        } else if (element.isDict()) {
            const auto realm = element.dict().value(QStringLiteral("realm"));
            if (realm && realm->isString())
                names << realm->string();
        }
    }
    return names;
}

void TicketsPage::realmDetails() {
    // Tested once here, before the listing starts, and again below, because the listing runs
    // directly on the runner and not through the report.
    if (m_controls->report().running())
        return;
    // The report is held to the end, so details that come after the page closed land in it unseen.
    PageTask::keep(m_controls->sharedReport(),
                   [](std::shared_ptr<CommandReport> report, CommandRunner* runner) -> QCoro::Task<void> {
                       // The report and runner come in as parameters because the coroutine's frame
                       // keeps copies of its parameters, but not of a lambda's captures. The
                       // report is shared, while the runner is a plain pointer that this task does
                       // not keep alive, so it has to outlast the task.
                       const QStringList args{QStringLiteral("-l"), QStringLiteral("-j")};
                       const ShellResult listing =
                           co_await runner->run(QStringLiteral("/usr/bin/app-sso"), args);
                       const std::optional<QStringList> names = realmNames(listing.out.toUtf8());
                       if (!names) {
                           report->setText(QStringLiteral("No SSO realms configured."));
                           co_return;
                       }
                       QList<CommandReport::Step> steps;
                       // One step per realm, so two names give two commands under the headings
                       // "Realm A" and "Realm B". The name is an argument of its own, so it needs
                       // no quoting here.
                       for (const QString& name : *names)
                           steps.append({QStringLiteral("Realm ") + name,
                                         QStringLiteral("/usr/bin/app-sso"),
                                         {QStringLiteral("-i"), name, QStringLiteral("-v")}});
                       if (!report->running()) // a read started meanwhile has the report
                           co_await report->run(steps);
                   }(m_controls->sharedReport(), &m_runner));
}
