#pragma once

#include "toolkit/ToolPage.h"
#include "tools/identity/SsoDebugLogging.h"
#include "tools/identity/pages/ReportControls.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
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
    const std::optional<QString>& debugStatus() const { return m_debug->status(); }

    void readStatus();
    void readLogs();
    void setDebug(bool on);

private:
    void syncDebug();

    ReportControls* m_controls;
    std::shared_ptr<SsoDebugLogging> m_debug;
    Opener m_opener;
    QList<QPushButton*> m_debugButtons;
    QLabel* m_debugLabel;
};
