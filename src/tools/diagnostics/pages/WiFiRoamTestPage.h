#pragma once

#include "toolkit/ToolPage.h"
#include "tools/diagnostics/WiFiRoamRun.h"

#include <QList>

#include <memory>

class BusySpinner;
class ConfirmButton;
class LookButton;
class OutputBox;
class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;
class SegmentedPicker;

// The Wi-Fi Debug Test tool: the details of the walk and its 6E mode, the start, the
// running test with its elapsed time, Stop and Collect and Cancel Test, the runs with the
// zip for the wireless team, and the log of the last operation. The state is WiFiRoamRun;
// an active test is taken up again from the user defaults whenever the page is made.
class WiFiRoamTestPage : public ToolPage {
    Q_OBJECT
public:
    explicit WiFiRoamTestPage(const ToolContext& context, QWidget* parent = nullptr);
    WiFiRoamTestPage(const ToolContext& context, WiFiRoamRun::Sources sources, QWidget* parent = nullptr);

    WiFiRoamRun& run() const { return *m_run; }
    // Redraws the elapsed-time line for the current time (the timeline's tick).
    void tick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* beforeCard();
    QWidget* walkCard();
    QWidget* sendCard();
    void sync();
    void syncRuns();
    void scheduleTick();

    std::shared_ptr<WiFiRoamRun> m_run;
    SegmentedPicker* m_mode;
    QList<QLineEdit*> m_fields;
    QWidget* m_idle;
    LookButton* m_start;
    BusySpinner* m_startSpinner;
    QWidget* m_active;
    QLabel* m_elapsed;
    QLabel* m_atStart;
    LookButton* m_collect;
    BusySpinner* m_collectSpinner;
    ConfirmButton* m_cancel;
    QLabel* m_noRuns;
    QWidget* m_runsHost;
    QVBoxLayout* m_runRows;
    QList<QUrl> m_shownRuns;
    QLabel* m_modeWarning;
    LookButton* m_zip;
    LookButton* m_showInFinder;
    QLabel* m_status;
    OutputBox* m_output;
    QTimer* m_timeline;
};
