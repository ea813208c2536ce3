#pragma once

#include "exec/CommandRunner.h"

#include <QCoroSignal>
#include <QTimer>

// Lets held runs go: start(ms) releases them after `ms`. A signal of our own, since
// awaiting QTimer::timeout (a private signal) binds its hidden argument to null.
class HeldRelease : public QObject {
    Q_OBJECT
public:
    void start(int milliseconds) {
        QTimer::singleShot(milliseconds, this, [this] { emit released(); });
    }

signals:
    void released();
};

// Passes every run on to `inner`, whose answer is read at call time; a run started while
// `holding` hands its answer back only once `release` fires, so a test can look at a
// page while a command is still "running", or let an older answer arrive late.
class HeldRunner final : public CommandRunner {
public:
    explicit HeldRunner(CommandRunner& inner) : m_inner(inner) {}

    bool holding = false;
    HeldRelease release;

public:
    using CommandRunner::runAsAdmin;

    QCoro::Task<ShellResult> run(QString path, QStringList args) override {
        const bool held = holding;
        const ShellResult result = co_await m_inner.run(path, args);
        if (held)
            co_await qCoro(&release, &HeldRelease::released);
        co_return result;
    }
    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput, QString runId,
                                        StandardInput input) override {
        const bool held = holding;
        const ShellResult result = co_await m_inner.runAsAdmin(command, onOutput, runId, std::move(input));
        if (held)
            co_await qCoro(&release, &HeldRelease::released);
        co_return result;
    }
    QCoro::Task<bool> cancelRun(QString runId) override { return m_inner.cancelRun(std::move(runId)); }

private:
    CommandRunner& m_inner;
};
