#pragma once

#include "toolkit/ToolPage.h"

#include <memory>

class AgentCheckBlocks;
class JamfProtectCheck;
class LookButton;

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
    std::unique_ptr<AgentCheckBlocks> m_blocks;
    LookButton* m_admin;
};
