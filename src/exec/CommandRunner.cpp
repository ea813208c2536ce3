#include "exec/CommandRunner.h"

#include "exec/AdminHelper.h"

namespace {

class ShellCommandRunner final : public CommandRunner {
public:
    using CommandRunner::runAsAdmin;

    QCoro::Task<ShellResult> run(QString path, QStringList args) override {
        QCoro::Task<ShellResult> task = Shell::run(path, args);
        co_return co_await std::move(task);
    }
    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput, QString runId,
                                        StandardInput input) override {
        QCoro::Task<ShellResult> task = Shell::runAsAdmin(command, onOutput, runId, std::move(input));
        co_return co_await std::move(task);
    }
    QCoro::Task<bool> cancelRun(QString runId) override {
        QCoro::Task<bool> task = AdminHelper::shared().cancel(runId);
        co_return co_await std::move(task);
    }
};

} // namespace

QCoro::Task<bool> CommandRunner::cancelRun(QString) {
    co_return false;
}

CommandRunner& CommandRunner::shell() {
    static auto* runner = new ShellCommandRunner;
    return *runner;
}
