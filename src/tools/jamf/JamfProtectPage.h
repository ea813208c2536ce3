#pragma once

#include "widgets/ToolPage.h"

#include <memory>

class CheckResults;
class JamfProtectCheck;
class LookButton;
class OutputBox;

// The Jamf Protect tool: run the checks, ask the agent again as root when it would
// not answer the user, and show the lines with their report.
class JamfProtectPage : public ToolPage {
    Q_OBJECT
public:
    explicit JamfProtectPage(const ToolContext& context, QWidget* parent = nullptr);
    JamfProtectPage(const ToolContext& context, std::shared_ptr<JamfProtectCheck> check,
                    QWidget* parent = nullptr);
    ~JamfProtectPage() override;

    JamfProtectCheck& check() const { return *m_check; }

private:
    void sync();

    std::shared_ptr<JamfProtectCheck> m_check;
    LookButton* m_run;
    LookButton* m_admin;
    CheckResults* m_results;
    OutputBox* m_output;
};
