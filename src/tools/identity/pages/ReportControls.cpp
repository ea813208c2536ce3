/*
 * Runs lists of commands into one shared report and keeps a page's read buttons and output box in
 * step with it. A page first creates its buttons through readButton, then calls run; the report's
 * changed signal leads to sync, which updates the buttons and the box. Report and status reading
 * are shared pointers so that a running task can outlive the page.
 */
#include "tools/identity/pages/ReportControls.h"

#include "look/LookButton.h"
#include "look/Tokens.h"
#include "toolkit/OutputBox.h"
#include "toolkit/PageTask.h"
#include "toolkit/ToolContext.h"

#include <QDate>

namespace {

// Year, month and day are zero-padded and in that order, so saved files with the same prefix sort
// by day.
QString fileName(const QString& prefix) {
    return prefix + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt");
}

} // namespace

ReportControls::ReportControls(const ToolContext& context, const QString& filePrefix, QWidget* page)
    : QObject(page), m_report(std::make_shared<CommandReport>(context.runner())),
      m_reading(std::make_shared<StatusReading>()), m_filePrefix(filePrefix),
      m_output(new OutputBox(context, {QString(), fileName(filePrefix), QStringLiteral("Nothing yet."),
                                       QStringLiteral("Output"), false})) {
    connect(m_report.get(), &CommandReport::changed, this, [this] { sync(); });
}

LookButton* ReportControls::readButton(const QString& title, const QString& tip, bool tinted) {
    auto* button = new LookButton(title, tinted ? LookButton::Style::prominent : LookButton::Style::bordered);
    button->setToolTip(tip);
    // The resting title is stored because sync overwrites the button's text during a read and
    // needs it to restore the button.
    m_buttons.append({button, title});
    if (tinted)
        m_tinted = button;
    return button;
}

void ReportControls::run(QList<CommandReport::Step> steps, bool posting) {
    // A second request during a run is dropped, not queued.
    if (m_report->running())
        return;
    // The task holds its own shares, so a read that ends after the page closed still posts.
    PageTask::keep(m_report,
                   [](std::shared_ptr<CommandReport> report, std::shared_ptr<StatusReading> reading,
                      QList<CommandReport::Step> list, bool post) -> QCoro::Task<void> {
                       // The lambda captures nothing and takes everything as parameters: those are
                       // copied into the coroutine's frame, while captures would die with the
                       // temporary lambda at the first suspension.
                       co_await report->run(std::move(list));
                       if (post && report->unstarted())
                           reading->postUnread();
                       else if (post)
                           reading->post(report->text());
                   }(m_report, m_reading, std::move(steps), posting));
}

void ReportControls::sync() {
    const bool running = m_report->running();
    for (const auto& [button, title] : m_buttons) {
        button->setEnabled(!running);
        button->setText(running && button == m_tinted ? QStringLiteral("Reading…") : title);
    }
    // Worked out again at each change, so a page left open past midnight gets the new day's name
    // with its next report.
    m_output->setFileName(fileName(m_filePrefix));
    m_output->setText(m_report->text());
}
