#pragma once

#include "toolkit/ToolPage.h"

class JamfProSettingsTab;

// The Jamf Pro Connections tool: the settings window's connection editor on a tool
// page, working on the context's store and its keychain, with a line on where the
// client secrets are kept.
class JamfConnectionsPage : public ToolPage {
    Q_OBJECT
public:
    explicit JamfConnectionsPage(const ToolContext& context, QWidget* parent = nullptr);

    JamfProSettingsTab* editor() const { return m_editor; }

private:
    JamfProSettingsTab* m_editor;
};
