#include "tools/identity/IdentityRunner.h"

#include "exec/Shell.h"

namespace {

class ShellRunner final : public IdentityRunner {
public:
    QCoro::Task<ShellResult> run(QString path, QStringList args) override {
        co_return co_await Shell::run(path, args);
    }
    QCoro::Task<ShellResult> runAsAdmin(QString command) override {
        co_return co_await Shell::runAsAdmin(command);
    }
};

} // namespace

IdentityRunner& IdentityRunner::shell() {
    static auto* runner = new ShellRunner;
    return *runner;
}
