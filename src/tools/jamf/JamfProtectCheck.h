#pragma once

#include "model/CheckRow.h"

#include "exec/CommandRunner.h"

#include <QObject>

// The Jamf Protect check: the app, its system extension and signing team, the launch
// daemon and the agent's own status, read as the user or, on request, as root.
class JamfProtectCheck : public QObject {
    Q_OBJECT
public:
    struct Paths {
        QString app = QStringLiteral("/Applications/JamfProtect.app");
        QString launchDaemon = QStringLiteral("/Library/LaunchDaemons/com.jamf.protect.daemon.plist");
        QString agentTool = QStringLiteral("/usr/local/bin/protectctl");
    };
    static constexpr const char* bundleID = "com.jamf.protect.security-extension";
    static constexpr const char* expectedTeam = "483DWKW443";

    explicit JamfProtectCheck(CommandRunner& runner, QObject* parent = nullptr);
    JamfProtectCheck(CommandRunner& runner, Paths paths, QObject* parent = nullptr);

    const QList<CheckRow>& rows() const { return m_rows; }
    bool running() const { return m_running; }
    bool needsAdmin() const { return m_needsAdmin; }

    QCoro::Task<void> run(bool admin);
    QCoro::Task<void> runChecks() { return run(false); }
    QCoro::Task<void> runAsAdmin() { return run(true); }

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    void changed();

private:
    CommandRunner& m_runner;
    Paths m_paths;
    QList<CheckRow> m_rows;
    bool m_running = false;
    bool m_needsAdmin = false;
};
