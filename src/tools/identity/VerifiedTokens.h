#pragma once

#include "exec/CommandRunner.h"

#include <QCoro/QCoroTask>
#include <QObject>

// The Verified tokens report: this Mac's Bootstrap Token status (read as root) and
// the APFS users of the Data volume with their owners and local accounts (read as the
// user, as root only when that read fails). It changes nothing.
class VerifiedTokens : public QObject {
    Q_OBJECT
public:
    explicit VerifiedTokens(CommandRunner& runner, QObject* parent = nullptr);

    const QString& output() const { return m_output; }
    bool running() const { return m_running; }

    QCoro::Task<void> check();
    QCoro::Task<QString> volumeOwners();

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // After the output or the running flag changed.
    void changed();
    // The profiles tool's answer after a good read, for the tool's badge.
    void bootstrapRead(const QString& text);

private:
    void setRunning(bool running);

    CommandRunner& m_runner;
    QString m_output;
    bool m_running = false;
};
