#pragma once

#include "toolkit/ToolPage.h"
#include "tools/identity/VerifiedTokens.h"

#include <memory>

class LookButton;
class OutputBox;

// The Verified tokens tool: one button reads the Bootstrap Token status and the
// volume owners into a report. The state is VerifiedTokens; its bootstrapRead signal
// carries the tool's badge text and outlives the page.
class VerifiedTokensPage : public ToolPage {
    Q_OBJECT
public:
    explicit VerifiedTokensPage(const ToolContext& context, QWidget* parent = nullptr);

    VerifiedTokens& tokens() const { return *m_tokens; }

private:
    void sync();

    std::shared_ptr<VerifiedTokens> m_tokens;
    LookButton* m_check;
    OutputBox* m_output;
};
