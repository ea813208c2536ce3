#pragma once

#include "tools/profile_helpers/ApprovedNotifications.h"

#include "toolkit/ToolPage.h"

#include <optional>

class OutputBox;
class QLabel;

// The Approved Notifications tool: the apps with notification settings for this
// user and their raw values, read from the user's own preference file when asked.
// No command, no password.
class ApprovedNotificationsPage : public ToolPage {
    Q_OBJECT
public:
    explicit ApprovedNotificationsPage(const ToolContext& context, QWidget* parent = nullptr);

    void load();
    QString output() const { return m_output; }
    std::optional<QString> error() const { return m_error; }
    // Tests only: where installed apps are looked up (the standard folders otherwise).
    void setAppLookupForTesting(ApprovedNotifications::AppLookup lookup) { m_lookup = std::move(lookup); }

private:
    void sync();

    QString m_output;
    std::optional<QString> m_error;
    ApprovedNotifications::AppLookup m_lookup;
    QLabel* m_errorLabel;
    OutputBox* m_box;
};
