#include "tools/jamf/pages/AgentCheckBlocks.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "toolkit/CheckResults.h"
#include "toolkit/OutputBox.h"
#include "toolkit/ToolPage.h"

#include <QDate>
#include <QHBoxLayout>

AgentCheckBlocks::AgentCheckBlocks(ToolPage& page, const ToolContext& context, const Options& options) {
    auto* top = new Card;
    auto* buttons = m_buttons = new QHBoxLayout;
    m_run = new LookButton(QStringLiteral("Run Checks"), LookButton::Style::prominent);
    m_run->setObjectName(options.id + QStringLiteral(".run"));
    m_run->setToolTip(options.runHelp);
    QObject::connect(m_run, &QPushButton::clicked, &page, options.run);
    buttons->addWidget(m_run, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    top->addContent(buttons);
    auto* note = new ToneLabel(options.note, Tokens::help(), ToneLabel::secondary());
    note->setWordWrap(true);
    top->addContent(note);
    page.addContent(top);

    m_results = new CheckResults;
    m_results->setObjectName(options.id + QStringLiteral(".results"));
    page.addContent(m_results);
    m_report = new OutputBox(context, {QString(), datedName(options.reportPrefix),
                                       QStringLiteral("Nothing yet."), QStringLiteral("Report"), false});
    m_report->setObjectName(options.id + QStringLiteral(".report"));
    page.addContent(m_report);
}

void AgentCheckBlocks::addButton(LookButton* button) {
    m_buttons->insertWidget(m_buttons->count() - 1, button, 0, Qt::AlignVCenter);
}

QString AgentCheckBlocks::datedName(const QString& prefix) {
    return prefix + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
}

void AgentCheckBlocks::show(bool running, const QList<CheckRow>& rows) {
    m_run->setText(running ? QStringLiteral("Checking…") : QStringLiteral("Run Checks"));
    m_run->setEnabled(!running);
    if (m_results->rows() != rows)
        m_results->setRows(rows);
    m_results->setVisible(!rows.isEmpty());
    m_report->setText(CheckResults::report(rows));
    m_report->setVisible(!rows.isEmpty());
}
