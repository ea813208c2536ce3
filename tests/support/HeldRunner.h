#pragma once

#include "exec/CommandRunner.h"

#include <QCoroSignal>
#include <QTimer>

// Passes every run on to `inner`, whose answer is read at call time; a run started while
// `holding` hands its answer back only once `release` fires, so a test can look at a
// page while a command is still "running", or let an older answer arrive late.
class HeldRunner final : public CommandRunner {
public:
    explicit HeldRunner(CommandRunner& inner) : m_inner(inner) { release.setSingleShot(true); }

    bool holding = false;
    QTimer release;

protected:
    QCoro::Task<ShellResult> runAsUser(QString path, QStringList args) override {
        const bool held = holding;
        const ShellResult result = co_await m_inner.run(path, args);
        if (held)
            co_await qCoro(&release, &QTimer::timeout);
        co_return result;
    }
    QCoro::Task<ShellResult> runAsRoot(QString command, Shell::OutputHandler onOutput) override {
        const bool held = holding;
        const ShellResult result = co_await m_inner.runAsAdmin(command, onOutput);
        if (held)
            co_await qCoro(&release, &QTimer::timeout);
        co_return result;
    }

private:
    CommandRunner& m_inner;
};
