#pragma once

#include "exec/CommandRunner.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

// The Platform SSO tool's switch of AppSSO debug logging, run as root, and the line
// that says how the last switch ended.
class SsoDebugLogging : public QObject {
    Q_OBJECT
public:
    explicit SsoDebugLogging(CommandRunner& runner, QObject* parent = nullptr);

    const std::optional<QString>& status() const { return m_status; }
    bool busy() const { return m_busy; }

    // Keeps detailed AppSSO logs (`on`) or turns logging back to normal.
    QCoro::Task<void> set(bool on);

    // Ends the work a failure escaped from (a page's task), with `failure` as the line.
    void workFailed(const QString& failure);

signals:
    // The line or the busy state.
    void changed();

private:
    CommandRunner& m_runner;
    std::optional<QString> m_status;
    bool m_busy = false;
};
