#include "exec/CommandRunner.h"

namespace {

class ShellCommandRunner final : public CommandRunner {
protected:
    QCoro::Task<ShellResult> runAsUser(QString path, QStringList args) override {
        QCoro::Task<ShellResult> task = Shell::run(path, args);
        co_return co_await std::move(task);
    }
    QCoro::Task<ShellResult> runAsRoot(QString command, Shell::OutputHandler onOutput) override {
        QCoro::Task<ShellResult> task = Shell::runAsAdmin(command, onOutput);
        co_return co_await std::move(task);
    }
};

} // namespace

CommandRunner& CommandRunner::shell() {
    static auto* runner = new ShellCommandRunner;
    return *runner;
}
