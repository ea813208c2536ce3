#pragma once

#include "platform/ServiceRegistrar.h"

#include "exec/Completion.h"
#include "exec/Shell.h"
#include "exec/ShellResult.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HelperConnection;

// The application's side of the root helper: its registration and approval, the one
// connection to it, command runs with live output, and cancel-all. One shared instance,
// main thread only.
class AdminHelper : public QObject {
    Q_OBJECT
public:
    enum class State { notRegistered, requiresApproval, enabled, notFound };
    Q_ENUM(State)

    static QString rawValue(State state);
    static std::optional<State> stateFromRawValue(const QString& raw);

    static AdminHelper& shared();
    // For a test program only, before the first use of shared(): the registrar and the
    // socket the shared instance uses instead of the installed ones.
    static void configureShared(std::unique_ptr<ServiceRegistrar> registrar, QString socketPath);

    AdminHelper(std::unique_ptr<ServiceRegistrar> registrar, QString socketPath, QObject* parent = nullptr);
    ~AdminHelper() override;

    // True while callers of ready() wait for the user to turn the helper on; the approval
    // sheet is shown while it is true. Setting it from outside ends no wait (finish does).
    bool approvalNeeded() const { return m_approvalNeeded; }
    void setApprovalNeeded(bool needed);
    State state() const { return m_state; }
    // The description of the last failed registration.
    std::optional<QString> lastError() const { return m_lastError; }

    // Reads the registration status into state().
    void refresh();
    // One registration attempt, then refresh().
    void registerHelper();
    // True once the helper is enabled; false when the user cancelled the approval.
    QCoro::Task<bool> ready();
    // Ends the approval wait: every waiter of ready() gets `approved`.
    void finish(bool approved);
    // "Open Login Items" of the approval sheet: brings the approval in front of the user.
    void openApproval();
    // How this system turns the helper on, and what keeps it from being turned on now.
    ServiceRegistrar::ApprovalGuide approvalGuide() const;
    QString statusText() const;

    std::shared_ptr<HelperConnection> currentConnection();
    // Sends one command under `runId` (a fresh identifier when empty), with `input` as its
    // standard input when given; `onOutput` gets its chunks on the main thread. Never
    // fails: a broken connection gives status -1.
    QCoro::Task<ShellResult> exchange(const QString& command,
                                      const std::shared_ptr<HelperConnection>& connection,
                                      const Shell::OutputHandler& onOutput, const QString& runId = {},
                                      StandardInput input = {});
    // Asks the helper to stop every command it runs for us; false when the helper is not
    // enabled (nothing is sent) or did not answer.
    QCoro::Task<bool> cancelAll();
    // Asks the helper to stop only the command sent under `runId`, leaving every other
    // command running; false as for cancelAll. True also when that run had already ended.
    QCoro::Task<bool> cancel(const QString& runId);

    // Tests only: the approval poll's period (one second otherwise).
    void setPollInterval(std::chrono::milliseconds interval);

signals:
    void approvalNeededChanged(bool needed);
    void stateChanged(AdminHelper::State state);
    void lastErrorChanged(const std::optional<QString>& error);

private:
    void setState(State state);
    void setLastError(const std::optional<QString>& error);
    void startPolling();
    void deliver(const QString& runId, const QString& chunk);
    QCoro::Task<bool> requestCancel(const char* message, std::vector<std::string> args);

    std::unique_ptr<ServiceRegistrar> m_registrar;
    QString m_socketPath;
    bool m_approvalNeeded = false;
    State m_state = State::notRegistered;
    std::optional<QString> m_lastError;
    std::vector<Completion<bool>> m_waiters;
    QTimer m_poll;
    std::shared_ptr<HelperConnection> m_connection;
    QHash<QString, Shell::OutputHandler> m_handlers;
    // How long a run's output handler outlives its reply, for chunks still on their way.
    static constexpr std::chrono::milliseconds outputGrace{500};
};
