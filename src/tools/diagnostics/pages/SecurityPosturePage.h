#pragma once

#include "toolkit/ToolPage.h"
#include "tools/diagnostics/SecurityPosture.h"

#include <memory>

class CheckResults;
class LookButton;
class OutputBox;
class QCheckBox;

// The Security posture tool: one button reads the security settings into check rows,
// shown as the results card and a plain-text report. The state is SecurityPosture;
// its checked and bootstrapRead signals carry the badges and outlive the page.
class SecurityPosturePage : public ToolPage {
    Q_OBJECT
public:
    explicit SecurityPosturePage(const ToolContext& context, QWidget* parent = nullptr);

    SecurityPosture& posture() const { return *m_posture; }

private:
    void sync();

    std::shared_ptr<SecurityPosture> m_posture;
    LookButton* m_run;
    QCheckBox* m_bootstrap;
    CheckResults* m_results;
    OutputBox* m_report;
};
