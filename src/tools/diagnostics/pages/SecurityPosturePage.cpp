/*
 * Runs the security checks held by a SecurityPosture and shows their rows twice, as a results card
 * and as a text report. The button starts a run through PageTask, and every changed signal leads
 * to sync, which refreshes all widgets from the current state. The page keeps no rows of its own.
 */
#include "tools/diagnostics/pages/SecurityPosturePage.h"

#include "toolkit/CheckResults.h"

#include "look/Card.h"
#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>

namespace {

// Uses the local date with year first, so the names sort by day.
QString fileName() {
    return QStringLiteral("SecurityPosture-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}

} // namespace

SecurityPosturePage::SecurityPosturePage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_posture(std::make_shared<SecurityPosture>(context.runner())) {
    auto* card = new Card;
    auto* bar = new QHBoxLayout;
    m_run = new LookButton(QStringLiteral("Run Checks"), LookButton::Style::prominent);
    m_run->setObjectName(QStringLiteral("posture.run"));
    m_run->setToolTip(QStringLiteral(
        "Reads FileVault, SIP, Gatekeeper, firewall, Secure Boot and Secure Token. Changes nothing."));
    connect(m_run, &QPushButton::clicked, this, [this] {
        // Ignores a click while a run is under way, whatever state the button is in.
        if (!m_posture->running())
            PageTask::run(m_posture, &SecurityPosture::run);
    });
    bar->addWidget(m_run);
    m_bootstrap = new QCheckBox(QStringLiteral("Include Bootstrap Token (asks for admin)"));
    m_bootstrap->setObjectName(QStringLiteral("posture.bootstrap"));
    // The choice is handed over on each toggle; the run button's handler doesn't look at the box.
    connect(m_bootstrap, &QCheckBox::toggled, this, [this](bool on) { m_posture->setIncludeBootstrap(on); });
    bar->addWidget(m_bootstrap);
    bar->addStretch(1);
    card->addContent(bar);
    addContent(card);
    m_results = new CheckResults;
    addContent(m_results);
    m_report = new OutputBox(
        context, {QString(), fileName(), QStringLiteral("Nothing yet."), QStringLiteral("Report"), false});
    m_report->setObjectName(QStringLiteral("posture.report"));
    addContent(m_report);
    contentLayout()->addStretch(1);
    connect(m_posture.get(), &SecurityPosture::changed, this, [this] { sync(); });
    // With no rows yet, this first call hides the results and the report.
    sync();
}

void SecurityPosturePage::sync() {
    const bool running = m_posture->running();
    m_run->setText(running ? QStringLiteral("Checking…") : QStringLiteral("Run Checks"));
    m_run->setEnabled(!running);
    const QList<CheckRow>& rows = m_posture->rows();
    // A signal that changes only the running state leaves the card's rows untouched.
    if (m_results->rows() != rows)
        m_results->setRows(rows);
    m_results->setVisible(!rows.isEmpty());
    // The name is worked out again on each sync, so a page left open past midnight takes the new
    // date with the next change.
    m_report->setFileName(fileName());
    m_report->setText(CheckResults::report(rows));
    m_report->setVisible(!rows.isEmpty());
}
