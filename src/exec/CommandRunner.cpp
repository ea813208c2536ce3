#include "exec/CommandRunner.h"

#include "exec/AdminHelper.h"

namespace {

// Programs as the user directly, root lines through `helper`.
class ShellCommandRunner final : public CommandRunner {
public:
    explicit ShellCommandRunner(AdminHelper& helper) : m_helper(helper) {}

    using CommandRunner::runAsAdmin;

    QCoro::Task<ShellResult> run(QString path, QStringList args) override {
        QCoro::Task<ShellResult> task = Shell::run(path, args);
        co_return co_await std::move(task);
    }
    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput, QString runId,
                                        StandardInput input) override {
        QCoro::Task<ShellResult> task =
            Shell::runAsAdmin(m_helper, command, onOutput, runId, std::move(input));
        co_return co_await std::move(task);
    }
    QCoro::Task<bool> cancelRun(QString runId) override {
        QCoro::Task<bool> task = m_helper.cancel(runId);
        co_return co_await std::move(task);
    }

private:
    AdminHelper& m_helper;
};

} // namespace

QCoro::Task<bool> CommandRunner::cancelRun(QString) {
    co_return false;
}

CommandRunner& CommandRunner::shell() {
    static auto* runner = new ShellCommandRunner(AdminHelper::shared());
    return *runner;
}
