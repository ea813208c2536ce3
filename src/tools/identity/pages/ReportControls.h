#pragma once

#include "tools/identity/CommandReport.h"
#include "tools/identity/StatusReading.h"

#include <QObject>

#include <memory>

class LookButton;
class OutputBox;
struct ToolContext;

// What the identity tools that read fixed commands into one text report (Platform
// SSO, tickets, enrollment) share: the report, the read buttons that its running
// state disables, and the output box that shows it. Owned by its page.
class ReportControls : public QObject {
    Q_OBJECT
public:
    ReportControls(const ToolContext& context, const QString& filePrefix, QWidget* page);

    CommandReport& report() const { return *m_report; }
    // The report for a page's own task on it (PageTask), which holds a share to its end.
    const std::shared_ptr<CommandReport>& sharedReport() const { return m_report; }
    StatusReading& statusReading() const { return *m_reading; }

    // A read button; the tinted one reads "Reading…" while the report runs.
    LookButton* readButton(const QString& title, const QString& tip, bool tinted);
    // Runs the steps into the report; with `posting`, hands its text on afterwards.
    void run(QList<CommandReport::Step> steps, bool posting = false);
    OutputBox* output() const { return m_output; }

private:
    void sync();

    std::shared_ptr<CommandReport> m_report;
    std::shared_ptr<StatusReading> m_reading;
    QString m_filePrefix;
    QList<std::pair<LookButton*, QString>> m_buttons; // with their resting titles
    LookButton* m_tinted = nullptr;
    OutputBox* m_output;
};
