#pragma once

#include "toolkit/ToolPage.h"

#include <memory>

class AgentCheckBlocks;
class JamfConnectCheck;
class LookButton;
class OutputBox;

// The Jamf Connect tool: run the checks, show the last hour of its log entries,
// and show the lines with their report.
class JamfConnectPage : public ToolPage {
    Q_OBJECT
public:
    explicit JamfConnectPage(const ToolContext& context, QWidget* parent = nullptr);
    JamfConnectPage(const ToolContext& context, std::shared_ptr<JamfConnectCheck> check,
                    QWidget* parent = nullptr);
    ~JamfConnectPage() override;

    JamfConnectCheck& check() const { return *m_check; }

private:
    void sync();

    std::shared_ptr<JamfConnectCheck> m_check;
    std::unique_ptr<AgentCheckBlocks> m_blocks;
    LookButton* m_logsButton;
    OutputBox* m_logs;
};
