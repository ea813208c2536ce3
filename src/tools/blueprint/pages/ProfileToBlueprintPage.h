#pragma once

#include "toolkit/ToolPage.h"
#include "tools/blueprint/ProfileToBlueprintState.h"

#include <memory>

class Card;
class FilePanels;
class PlatformConnection;
class ProfileSourceCard;
class QLabel;

// The Profile to Blueprint tool: moves one Jamf Pro profile or .mobileconfig
// file to a Jamf blueprint. Its cards, top to bottom: the connection warning,
// the readiness check (from Jamf Pro only), the source, what converts, the
// blueprint run, and the status of the last operation.
class ProfileToBlueprintPage : public ToolPage {
    Q_OBJECT
public:
    // `connection` is the program's one Platform API connection; `panels` chooses files.
    ProfileToBlueprintPage(const ToolContext& context, PlatformConnection& connection, FilePanels& panels,
                           QWidget* parent = nullptr);

    ProfileToBlueprintState& state() const { return *m_state; }
    std::shared_ptr<ProfileToBlueprintState> sharedState() const { return m_state; }
    ProfileSourceCard* sourceCard() const { return m_sourceContent; }

private:
    void sync();

    std::shared_ptr<ProfileToBlueprintState> m_state;
    Card* m_warning;
    Card* m_readiness;
    ProfileSourceCard* m_sourceContent;
    Card* m_plan = nullptr;
    Card* m_run = nullptr;
    Card* m_statusCard;
    QLabel* m_status;
};
