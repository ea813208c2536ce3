#pragma once

#include "exec/Shell.h"
#include "exec/ShellResult.h"
#include "exec/StandardInput.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// How a tool starts other programs: as the user (a path and an argument list, no shell)
// or as root (one /bin/sh line through the admin helper, with its output streamed as it
// comes). Every tool takes one, so that tests can answer for macOS commands this machine
// does not have and record what would have run.
class CommandRunner {
public:
    virtual ~CommandRunner() = default;

    // Never throws: a program that cannot be started gives status -1 (see Shell::run).
    virtual QCoro::Task<ShellResult> run(QString path, QStringList args) = 0;

    // `onOutput` gets every chunk the command prints, on the caller's thread, before the
    // result is returned; a helper that is off gives status -128 (see Shell::runAsAdmin).
    // `runId` names the run for cancelRun (a fresh one when empty). `input`, when given, is
    // what the command reads on its standard input: the way a secret reaches root. A
    // runner that runs nothing for real drops it.
    virtual QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput, QString runId,
                                                StandardInput input = {}) = 0;
    QCoro::Task<ShellResult> runAsAdmin(QString command, Shell::OutputHandler onOutput = {}) {
        return runAsAdmin(std::move(command), std::move(onOutput), QString());
    }

    // Asks the root side to stop the command run under `runId`; true once it has answered
    // (also when that command had already ended). A runner that can't stop one command
    // answers false.
    virtual QCoro::Task<bool> cancelRun(QString runId);

    // Goes through Shell::run and Shell::runAsAdmin; made on first use, never freed.
    static CommandRunner& shell();
};
