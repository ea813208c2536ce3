#pragma once

#include "toolkit/ToolPage.h"
#include "tools/identity/pages/ReportControls.h"

#include <functional>
#include <optional>

class QLabel;
class QUrl;

// The Platform SSO tool: reads this Mac's and user's registration and the recent
// AppSSO log into a report, switches AppSSO debug logging as root, and opens the
// place in System Settings where Platform SSO is repaired.
class PssoPage : public ToolPage {
    Q_OBJECT
public:
    using Opener = std::function<void(const QUrl&)>;

    explicit PssoPage(const ToolContext& context, QWidget* parent = nullptr, Opener opener = {});

    ReportControls& controls() const { return *m_controls; }
    const std::optional<QString>& debugStatus() const { return m_debugStatus; }

    void readStatus();
    void readLogs();
    void setDebug(bool on);

private:
    ReportControls* m_controls;
    CommandRunner& m_runner;
    Opener m_opener;
    std::optional<QString> m_debugStatus;
    QLabel* m_debugLabel;
};
