#pragma once

#include "toolkit/ToolPage.h"

#include <memory>

class LogCollector;
class LookButton;
class OutputBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;

// The Log Collector tool: what goes in the zip, the agents found on this Mac, the
// hours and sysdiagnose choices, the collect button with the elapsed time, "Show in
// Finder" for the last zip, and the run's log.
class LogCollectorPage : public ToolPage {
    Q_OBJECT
public:
    explicit LogCollectorPage(const ToolContext& context, QWidget* parent = nullptr);
    LogCollectorPage(const ToolContext& context, std::shared_ptr<LogCollector> collector,
                     QWidget* parent = nullptr);
    ~LogCollectorPage() override;

    LogCollector& collector() const { return *m_collector; }
    void collect();

private:
    void sync();
    void tick();

    std::shared_ptr<LogCollector> m_collector;
    QComboBox* m_hours;
    QCheckBox* m_sysdiagnose;
    QLabel* m_sysdiagnoseNote;
    LookButton* m_collect;
    QProgressBar* m_progress;
    QLabel* m_elapsed;
    LookButton* m_reveal;
    QLabel* m_where;
    OutputBox* m_output;
    QTimer* m_timer;
};
