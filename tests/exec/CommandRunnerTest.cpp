#include "exec/CommandRunner.h"

#include "support/ExecPrinters.h"

#include <QCoroTask>

#include <gtest/gtest.h>

TEST(CommandRunner, DefaultRunnerStartsTheProgramAsTheUser) {
    CommandRunner& runner = CommandRunner::shell();
    EXPECT_EQ(&runner, &CommandRunner::shell());
    const ShellResult echoed = QCoro::waitFor(
        runner.run(QStringLiteral("/bin/echo"), {QStringLiteral("a b"), QStringLiteral("$HOME")}));
    EXPECT_EQ(echoed, (ShellResult{QStringLiteral("a b $HOME\n"), QString(), 0}));
    const ShellResult missing = QCoro::waitFor(runner.run(QStringLiteral("/nonexistent/tool"), {}));
    EXPECT_EQ(missing.status, -1);
    EXPECT_EQ(missing.err, QStringLiteral("Could not run “/nonexistent/tool”: No such file or directory"));
}
