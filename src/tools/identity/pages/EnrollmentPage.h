#pragma once

#include "toolkit/ToolPage.h"
#include "tools/identity/pages/ReportControls.h"

// The Enrollment tool: whether this Mac is enrolled in device management, how and
// with which server, and every installed configuration profile (as root).
class EnrollmentPage : public ToolPage {
    Q_OBJECT
public:
    explicit EnrollmentPage(const ToolContext& context, QWidget* parent = nullptr);

    ReportControls& controls() const { return *m_controls; }

    void readStatus();
    void readProfiles();

private:
    ReportControls* m_controls;
};
