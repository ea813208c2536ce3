#pragma once

#include "exec/CommandRunner.h"
#include "model/CheckRow.h"

#include <QCoro/QCoroTask>
#include <QObject>

// The security settings of this Mac as check rows: FileVault, SIP, the authenticated
// root volume, Gatekeeper, the firewall, Secure Boot, the user's Secure Token and, when
// asked, whether a Bootstrap Token is escrowed (read as root). It changes nothing.
class SecurityPosture : public QObject {
    Q_OBJECT
public:
    explicit SecurityPosture(CommandRunner& runner, QObject* parent = nullptr);

    const QList<CheckRow>& rows() const { return m_rows; }
    bool running() const { return m_running; }
    bool includeBootstrap() const { return m_includeBootstrap; }
    void setIncludeBootstrap(bool include) { m_includeBootstrap = include; }

    // Seven rows, or eight with the Bootstrap Token. `bootstrapRead` (when given) gets
    // the profiles tool's answer after a read whose status was 0.
    static QCoro::Task<QList<CheckRow>> check(bool includeBootstrap, CommandRunner& runner, QString userName,
                                              std::function<void(const QString&)> bootstrapRead = {});
    // Secure Boot from system_profiler's JSON: the level, or none when not reported.
    static std::optional<QString> secureBootLevel(const QByteArray& json);
    // Whether csrutil's own status line says enabled; later lines of a custom
    // configuration ("Kext Signing: enabled") never count.
    static bool sipEnabled(const QString& output);

    QCoro::Task<void> run();

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // After the rows or the running flag changed.
    void changed();
    // After a run: the rows, for the tool's badge.
    void checked(const QList<CheckRow>& rows);
    void bootstrapRead(const QString& text);

private:
    void setRunning(bool running);

    CommandRunner& m_runner;
    QList<CheckRow> m_rows;
    bool m_running = false;
    bool m_includeBootstrap = false;
};
