#pragma once

#include "toolkit/ToolPage.h"
#include "tools/identity/pages/ReportControls.h"

// The SSO and Kerberos tickets tool: lists the Kerberos SSO extension's realms and
// the user's credential caches and tickets, and on request each realm's details.
class TicketsPage : public ToolPage {
    Q_OBJECT
public:
    explicit TicketsPage(const ToolContext& context, QWidget* parent = nullptr);

    ReportControls& controls() const { return *m_controls; }

    void checkTickets();
    void realmDetails();

    // The realm names of `app-sso -l -j`, in order; none when it is no JSON array.
    static std::optional<QStringList> realmNames(const QByteArray& json);

private:
    ReportControls* m_controls;
    CommandRunner& m_runner;
};
